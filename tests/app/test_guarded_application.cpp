// An error that escapes a window's handler ends in the default error box with its own text,
// and the program goes on handling events: nothing of the layout in memory is lost.
#include "app/application.h"
#include "program_dir_fixture.h"

#include <QEvent>
#include <QTest>
#include <stdexcept>

using namespace cardan;
using fixtures::DialogRecorder;

namespace {

// A handler that fails on its first event and works afterwards.
class FailingOnce : public QObject {
  public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (handled++ == 0)
            throw std::runtime_error("Модель повреждена: KV_KPP.STL");
        return true;
    }
};

} // namespace

class GuardedApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void escapedErrorIsShownAndTheLoopGoesOn() {
        DialogRecorder dialogs;
        FailingOnce handler;
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        QCoreApplication::processEvents();

        QCOMPARE(handler.handled, 2); // the second event still arrived
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(int(dialogs.messages.first().kind), int(dialogs::MessageKind::Error));
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Расчёт карданного вала"));
        QCOMPARE(dialogs.messages.first().text, QStringLiteral("Модель повреждена: KV_KPP.STL"));
    }
};

int main(int argc, char** argv) {
    GuardedApplication application(argc, argv);
    GuardedApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_guarded_application.moc"

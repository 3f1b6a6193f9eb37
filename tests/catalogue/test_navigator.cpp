// The navigator bar: the buttons a window chooses, their enabled state following the
// dataset, the delete confirmation (both answers, and the real box), refused actions
// reported, and hints.
#include "catalogue/catalogue.h"
#include "catalogue_fixture.h"
#include "catalogue_widgets/dataset_navigator.h"

#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace cardan::catalogue;
using cardan::fixtures::addRows;
using cardan::fixtures::ProgramDir;
using Nav = DatasetNavigator;

// init and cleanup run around every slot, so each test has its own directory and connected
// catalogue.
class TestNavigator : public QObject {
    Q_OBJECT

  private:
    // Held by pointer so init can rebuild them. cleanup resets the catalogue before the directory,
    // so the catalogue closes before its folder goes.
    std::unique_ptr<ProgramDir> dir;
    std::unique_ptr<Catalogue> catalogue;

    Dataset& koordin() { return (*catalogue)[DatasetId::Query_Koordin]; }

    // One '0' or '1' per button in enum order. The test strings read First, Prior, Next, Last,
    // Insert, Delete, Edit, Post, Cancel, Refresh.
    static QString enabledButtons(const Nav& nav) {
        QString states;
        for (int b = 0; b < Nav::kButtonCount; ++b)
            states += nav.button(static_cast<Nav::Button>(b))->isEnabled() ? '1' : '0';
        return states;
    }

  private slots:
    void init() {
        dir = std::make_unique<ProgramDir>();
        cardan::fixtures::makeCatalogue(*dir);
        catalogue = std::make_unique<Catalogue>(dir->path());
        QVERIFY(catalogue->connect().ok());
    }

    void cleanup() {
        catalogue.reset();
        dir.reset();
    }

    // Unchosen buttons still exist and are reachable through button(), but stay hidden.
    void showsOnlyTheChosenButtons() {
        Nav nav(koordin(), {Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Delete, Nav::Post,
                            Nav::Cancel});
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        for (Nav::Button b :
             {Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Delete, Nav::Post, Nav::Cancel})
            QVERIFY(nav.button(b)->isVisible());
        for (Nav::Button b : {Nav::Insert, Nav::Edit, Nav::Refresh})
            QVERIFY(!nav.button(b)->isVisible());
    }

    void buttonsFollowTheDataset() {
        // With an empty list, every button can still be read for its enabled state.
        Nav nav(koordin(), {});
        // Buttons:                    F P N L I D E P C R
        QCOMPARE(enabledButtons(nav), QString("0000100001")); // empty
        addRows(koordin(), "Obozn_koordin", {"A", "B", "C"});
        QCOMPARE(enabledButtons(nav), QString("1100111001")); // on the last row
        QVERIFY(koordin().first().ok());
        QCOMPARE(enabledButtons(nav), QString("0011111001"));
        QVERIFY(koordin().writeNumber("X", 1).ok()); // editing
        QCOMPARE(enabledButtons(nav), QString("0011110110"));
        // Next while editing posts first and then moves to row 2 of 3, where every navigation
        // button is on.
        QTest::mouseClick(nav.button(Nav::Next), Qt::LeftButton); // posts, moves
        QCOMPARE(koordin().state(), DatasetState::Browse);
        QCOMPARE(koordin().recordNumber(), 2);
        QCOMPARE(enabledButtons(nav), QString("1111111001"));
        koordin().close();
        // A closed dataset disables every button.
        QCOMPARE(enabledButtons(nav), QString("0000000000"));
    }

    void insertPostAndCancelActOnTheDataset() {
        Nav nav(koordin(), {Nav::Insert, Nav::Post, Nav::Cancel});
        QTest::mouseClick(nav.button(Nav::Insert), Qt::LeftButton);
        QCOMPARE(koordin().state(), DatasetState::Insert);
        // Cancelling the insert leaves no row behind.
        QTest::mouseClick(nav.button(Nav::Cancel), Qt::LeftButton);
        QCOMPARE(koordin().recordCount(), 0);
        QTest::mouseClick(nav.button(Nav::Insert), Qt::LeftButton);
        QVERIFY(koordin().writeText("Obozn_koordin", "Новый").ok());
        QTest::mouseClick(nav.button(Nav::Post), Qt::LeftButton);
        QCOMPARE(koordin().state(), DatasetState::Browse);
        // Posting the inserted row gives it a positive key.
        QVERIFY(koordin().key() > 0);
    }

    void deleteAsksAndOnlyYesDeletes() {
        addRows(koordin(), "Obozn_koordin", {"A", "B"});
        QVERIFY(koordin().first().ok());
        Nav nav(koordin(), {Nav::Delete});
        int asked = 0;
        bool answer = false;
        // Replaces the question box with a hook that counts calls and returns the chosen answer.
        nav.setConfirmDelete([&](QWidget*) {
            ++asked;
            return answer;
        });
        QTest::mouseClick(nav.button(Nav::Delete), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(koordin().recordCount(), 2);
        answer = true;
        QTest::mouseClick(nav.button(Nav::Delete), Qt::LeftButton);
        QCOMPARE(asked, 2);
        QCOMPARE(koordin().recordCount(), 1);
        // Yes deletes the current row, A, and B remains.
        QCOMPARE(koordin().readText("Obozn_koordin"), std::string("B"));
    }

    void theStandardConfirmationIsAYesNoQuestion() {
        addRows(koordin(), "Obozn_koordin", {"A"});
        Nav nav(koordin(), {Nav::Delete});
        nav.show();
        QString asked;
        // trigger blocks inside the modal box's own event loop. This zero-delay timer runs inside
        // that loop, checks the box, and answers No.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            asked = box->text();
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            box->button(QMessageBox::No)->click();
        });
        nav.trigger(Nav::Delete);
        QCOMPARE(asked, QString("Удалить запись?"));
        // The No answer leaves the row in place.
        QCOMPARE(koordin().recordCount(), 1);
    }

    void aRefusedActionIsReportedWithItsMessage() {
        Nav nav(koordin(), {Nav::Delete, Nav::Post});
        nav.setConfirmDelete([](QWidget*) { return true; });
        QStringList shown;
        nav.setErrorHandler([&](const QString& message) { shown << message; });
        QSignalSpy failed(&nav, &Nav::failed);
        // Deleting from an empty dataset is refused. The refusal both emits failed and reaches the
        // error handler.
        nav.trigger(Nav::Delete); // empty dataset
        QCOMPARE(failed.count(), 1);
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown[0].isEmpty());

        QVERIFY(koordin().insert().ok());
        QVERIFY(
            koordin().writeText("Obozn_koordin", QString(300, QChar(0x436)).toStdString()).ok());
        nav.trigger(Nav::Post);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[1].contains("255"));
        QCOMPARE(koordin().state(), DatasetState::Insert);
    }

    void hintsAreShownOnlyWhenSwitchedOn() {
        Nav nav(koordin(), {Nav::First, Nav::Post, Nav::Cancel});
        // Tooltips stay empty until hints are switched on. setHint replaces a button's default
        // text.
        QVERIFY(nav.button(Nav::First)->toolTip().isEmpty());
        nav.setShowHints(true);
        QCOMPARE(nav.button(Nav::First)->toolTip(), QString("Первая"));
        QCOMPARE(nav.button(Nav::Post)->toolTip(), QString("Ввести"));
        QCOMPARE(nav.button(Nav::Cancel)->toolTip(), QString("Ой"));
        nav.setHint(Nav::Cancel, "Отмена");
        QCOMPARE(nav.button(Nav::Cancel)->toolTip(), QString("Отмена"));
    }
};

// QTEST_MAIN supplies main, creates the application object and runs every private slot as a test.
QTEST_MAIN(TestNavigator)
#include "test_navigator.moc"

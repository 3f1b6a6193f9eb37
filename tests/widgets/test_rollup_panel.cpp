// The scheme panel's own buttons: rolling up leaves only the caption bar and gives the
// height back when unrolled; closing hides the panel with its content kept.
#include "widgets/rollup_panel.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using cardan::RollUpPanel;

class RollUpPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void rollsUpToItsCaptionBarAndBack() {
        QWidget window;
        RollUpPanel panel(QStringLiteral("Panel_Shema"), QStringLiteral("Схема установки:"),
                          &window);
        panel.setGeometry(0, 467, 625, 386);
        auto* picture = new QLabel(QStringLiteral("схема"), panel.body());
        window.show();

        QTest::mouseClick(panel.rollUpButton(), Qt::LeftButton);
        QVERIFY(panel.isRolledUp());
        QVERIFY(panel.height() < 40);
        QCOMPARE(panel.y(), 467); // folds toward its caption, the top stays
        QVERIFY(!panel.body()->isVisible());

        QTest::mouseClick(panel.rollUpButton(), Qt::LeftButton);
        QVERIFY(!panel.isRolledUp());
        QCOMPARE(panel.size(), QSize(625, 386));
        QVERIFY(picture->isVisible());

        QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
        QVERIFY(!panel.isVisible());
        QCOMPARE(picture->text(), QStringLiteral("схема"));
    }
};

QTEST_MAIN(RollUpPanelTest)
#include "test_rollup_panel.moc"

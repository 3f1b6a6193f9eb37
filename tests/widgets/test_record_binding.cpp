// Binding controls to layout records by window names: typed values reach the record at
// once, refresh() shows what a calculation wrote, and unmatched fields are reported.
#include "focus_moves.h"
#include "widgets/radio_group.h"
#include "widgets/record_binding.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace cardan;

class RecordBindingTest : public QObject {
    Q_OBJECT

  private slots:
    void typedValuesReachTheRecordAndRefreshShowsIt() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // The first constructor argument is the object name, and the binding matches it to the
        // record field of the same name.
        auto* x = new NumericField(QStringLiteral("NE_X"), &window);
        auto* model = new QLineEdit(&window);
        model->setObjectName(QStringLiteral("Edit_Model"));
        auto* other = new NumericField(QStringLiteral("NE_Y"), &window);
        column->addWidget(x);
        column->addWidget(model);
        column->addWidget(other);
        window.show();

        Ishod_dannye record;
        // The binding is made after every control exists. It works on the record itself: typing
        // writes into record, and refresh() reads from it.
        RecordBinding<Ishod_dannye> binding(&window, record);

        fixtures::enterField(x);
        QTest::keyClicks(x, QStringLiteral("2000,44"));
        fixtures::leaveField(x);
        // "2000,44" is rounded on leaving, and the rounded 2000.4 is what reaches the record.
        QCOMPARE(record.NE_X, 2000.4);
        // keyClicks knows only Latin keys; Cyrillic letters arrive as key text.
        for (QChar c : QStringLiteral("ЛиАЗ-5292"))
            QTest::sendKeyEvent(QTest::Click, model, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Edit_Model is a std::string, so it is read back as UTF-8 for the comparison.
        QCOMPARE(QString::fromStdString(record.Edit_Model), QStringLiteral("ЛиАЗ-5292"));

        record.NE_X = 1234.56005859375;
        record.NE_Y = -20;
        record.Edit_Model = "МАЗ-203";
        // refresh() gives x the exact double but shows it rounded to one decimal.
        binding.refresh();
        QCOMPARE(x->value(), 1234.56005859375);
        QCOMPARE(x->text(), QStringLiteral("1234,6"));
        QCOMPARE(other->text(), QStringLiteral("-20,0"));
        QCOMPARE(model->text(), QStringLiteral("МАЗ-203"));

        // unboundFields() lists record fields that have no control in the window; NE_Z has none
        // here.
        QVERIFY(binding.unboundFields().contains(QStringLiteral("NE_Z")));
        QVERIFY(!binding.unboundFields().contains(QStringLiteral("NE_X")));
    }

    // The window is told of each value the engineer gives, never of what a refresh shows;
    // a refresh while he types leaves the text he is typing as it is.
    void editsAreToldAndARefreshNeverRewritesTyping() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* x = new NumericField(QStringLiteral("NE_X"), &window);
        auto* model = new QLineEdit(&window);
        model->setObjectName(QStringLiteral("Edit_Model"));
        auto* resultsPart = new QWidget(&window);
        auto* scheme = new RadioGroup(QStringLiteral("RadioGroup_shema"), QStringLiteral("С"),
                                      {QStringLiteral("Z-Z"), QStringLiteral("Z-W")}, resultsPart);
        column->addWidget(x);
        column->addWidget(model);
        column->addWidget(resultsPart);
        window.show();
        Ishod_dannye record;
        RecordBinding<Ishod_dannye> binding(&window, record);
        Rezult_rash results;
        RecordBinding<Rezult_rash> resultsBinding(resultsPart, results);
        int told = 0;
        // The handler calls refresh() during typing, to show that a refresh leaves the text being
        // typed alone.
        binding.setEditedHandler([&] {
            ++told;
            binding.refresh(); // as the main window does when the results turn out of date
        });
        resultsBinding.setEditedHandler([&] { ++told; });

        fixtures::enterField(x);
        QTest::keyClicks(x, QStringLiteral("12"));
        // Each of the two keys told the window once.
        QCOMPARE(told, 2);
        // The refresh inside the handler ran while the user was typing, so the text stays "12" and
        // is not rewritten to "12,0".
        QCOMPARE(x->text(), QStringLiteral("12"));
        QTest::keyClicks(x, QStringLiteral(",5"));
        QCOMPARE(x->text(), QStringLiteral("12,5"));
        // The record already holds the typed value before the field is left.
        QCOMPARE(record.NE_X, 12.5);
        QTest::keyClicks(model, QStringLiteral("L"));
        scheme->setItemIndex(kSchemeZZ);
        // Edits to the model box and to the radio group also told their handlers; typed holds the
        // total so far.
        const int typed = told;

        record.NE_X = 40;
        record.Edit_Model = "МАЗ";
        results.RadioGroup_shema = kSchemeZW;
        binding.refresh();
        resultsBinding.refresh();
        // Neither refresh told the handlers, so the count is unchanged.
        QCOMPARE(told, typed);
        QCOMPARE(x->text(), QStringLiteral("40,0"));
        QCOMPARE(scheme->itemIndex(), int(kSchemeZW));
    }

    void resultsBindChoicesLabelsAndCyrillicNames() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* scheme = new RadioGroup(
            QStringLiteral("RadioGroup_shema"), QStringLiteral("Выбор схемы установки:"),
            {QStringLiteral("схема Z-Z"), QStringLiteral("схема Z-W")}, &window);
        auto* verdict = new QLabel(&window);
        verdict->setObjectName(QStringLiteral("StaticText_v_norme"));
        auto* bump = new NumericField(QStringLiteral("NEУголПробояРезультМоста"), &window);
        column->addWidget(scheme);
        column->addWidget(verdict);
        column->addWidget(bump);

        Rezult_rash record;
        RecordBinding<Rezult_rash> binding(&window, record);
        binding.refresh();
        // A freshly made Rezult_rash shows the Z-W scheme and the "not within norm" text when
        // refreshed.
        QCOMPARE(scheme->itemIndex(), int(kSchemeZW));
        QCOMPARE(verdict->text(), QStringLiteral("НЕ в норме"));

        scheme->setItemIndex(kSchemeZZ);
        // Choosing an item writes its index straight into the record.
        QCOMPARE(record.RadioGroup_shema, int(kSchemeZZ));

        // The Cyrillic object name of bump binds to the record member spelt the same way.
        record.NEУголПробояРезультМоста = 4.25;
        record.StaticText_v_norme = std::string(kVerdictWithinNorm);
        binding.refresh();
        QCOMPARE(bump->value(), 4.25);
        QCOMPARE(verdict->text(), QStringLiteral("В норме!"));
    }

    // A control whose object name is no field of the record is told, unless the window
    // names it as one it fills itself; Qt's own inner controls and nameless ones are not.
    void misspeltControlsAreToldAndOwnControlsAreNot() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new NumericField(QStringLiteral("NE_X"), &window));
        column->addWidget(new NumericField(QStringLiteral("NE_Xx"), &window)); // misspelt
        auto* own = new QLineEdit(&window);
        own->setObjectName(QStringLiteral("Edit_Obozn_most"));
        column->addWidget(own);
        auto* misspelt = new QComboBox(&window);
        misspelt->setEditable(true);
        misspelt->setObjectName(QStringLiteral("Edit_Modle"));
        column->addWidget(misspelt);
        auto* inner = new QLineEdit(&window);
        inner->setObjectName(QStringLiteral("qt_spinbox_lineedit"));
        column->addWidget(inner);
        column->addWidget(new QLineEdit(&window));
        auto* label = new QLabel(&window);
        label->setObjectName(QStringLiteral("Label_no_field"));
        column->addWidget(label);

        Ishod_dannye record;
        // The third argument names controls that the window fills itself; they are left out of the
        // report.
        RecordBinding<Ishod_dannye> binding(&window, record, {QStringLiteral("Edit_Obozn_most")});
        // Only the two misspelt names are expected, in the order they were made. The listed own
        // control, the Qt inner name, the nameless edit and the label are all absent.
        QCOMPARE(binding.unboundControls(),
                 (QStringList{QStringLiteral("NE_Xx"), QStringLiteral("Edit_Modle")}));
        // The same list is also put on the window as a property.
        QCOMPARE(window.property(kUnboundControlsProperty).toStringList(),
                 binding.unboundControls());
    }
};

// QTEST_MAIN supplies main() for this test; the moc include follows for the class declared here.
QTEST_MAIN(RecordBindingTest)
#include "test_record_binding.moc"

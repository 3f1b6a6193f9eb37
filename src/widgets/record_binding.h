// Ties the controls of a window to the fields of a layout record by their window names
// (NE_X, Edit_Model, RadioGroup_shema): what the engineer types goes straight into the
// record, and refresh() shows the record again after a calculation has written it.
#pragma once

#include "layout/records.h"
#include "numeric_field.h"
#include "radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace cardan {

// The property of a bound root that lists its unbound input controls (a QStringList).
inline constexpr const char* kUnboundControlsProperty = "cardanUnboundControls";

template <class Record> class RecordBinding {
  public:
    // Binds every child of `root` whose object name is a field of the record. The record
    // must outlive the controls. The input controls under `root` that no field took (a
    // misspelt object name), other than the `ownControls` the window fills itself, are
    // listed in unboundControls() and on `root` itself, in the property
    // kUnboundControlsProperty, where a window's test reads them.
    RecordBinding(QWidget* root, Record& record, const QStringList& ownControls = {})
        : bound_(ownControls) {
        const FieldTable<Record>& table = fieldTable<Record>();
        for (const auto& [name, member] : table.numbers)
            bindNumber(root, record, name, member);
        for (const auto& [name, member] : table.texts)
            bindText(root, record, name, member);
        for (const auto& [name, member] : table.choices)
            bindChoice(root, record, name, member);
        for (const auto& [name, member] : table.flags)
            bindFlag(root, record, name, member);
        listUnboundControls(root);
    }

    // Shows every bound field's value as the record holds it.
    void refresh() const {
        for (const auto& show : refreshers_)
            show();
    }

    // Fields of the record that have no control in this window.
    const QStringList& unboundFields() const { return unbound_; }
    // Input controls under the root, named but bound to no field of the record.
    const QStringList& unboundControls() const { return unboundControls_; }

  private:
    // The input controls a binding takes: numeric fields, line edits, drop-downs, radio
    // groups and check boxes, each by its object name. Qt's own inner controls are named
    // "qt_...".
    void listUnboundControls(QWidget* root) {
        for (QWidget* control : root->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            const bool input =
                qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<RadioGroup*>(control) || qobject_cast<QCheckBox*>(control);
            if (input && !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
                !bound_.contains(name) && !unboundControls_.contains(name))
                unboundControls_ << name;
        }
        root->setProperty(kUnboundControlsProperty, unboundControls_);
    }

    static QString qName(std::string_view name) {
        return QString::fromUtf8(name.data(), int(name.size()));
    }

    void bindNumber(QWidget* root, Record& record, std::string_view name, double Record::*member) {
        auto* field = root->findChild<NumericField*>(qName(name));
        if (!field) {
            unbound_ << qName(name);
            return;
        }
        bound_ << qName(name);
        QObject::connect(field, &NumericField::valueChanged, field,
                         [&record, member](double v) { record.*member = v; });
        refreshers_.push_back([field, &record, member] { field->setValue(record.*member); });
    }

    void bindText(QWidget* root, Record& record, std::string_view name,
                  std::string Record::*member) {
        const QString objectName = qName(name);
        auto show = [&record, member] { return QString::fromStdString(record.*member); };
        if (auto* edit = root->findChild<QLineEdit*>(objectName);
            edit && !qobject_cast<NumericField*>(edit)) {
            bound_ << objectName;
            QObject::connect(
                edit, &QLineEdit::textChanged, edit,
                [&record, member](const QString& t) { record.*member = t.toStdString(); });
            // A text longer than its field reads from its start: the designation, not
            // the tail of its lengths after it.
            refreshers_.push_back([edit, show] {
                if (edit->text() != show()) {
                    edit->setText(show());
                    edit->setCursorPosition(0);
                }
            });
        } else if (auto* combo = root->findChild<QComboBox*>(objectName)) {
            bound_ << objectName;
            QObject::connect(
                combo, &QComboBox::currentTextChanged, combo,
                [&record, member](const QString& t) { record.*member = t.toStdString(); });
            refreshers_.push_back([combo, show] {
                if (combo->currentText() != show())
                    combo->setCurrentText(show());
            });
        } else if (auto* label = root->findChild<QLabel*>(objectName)) {
            bound_ << objectName;
            refreshers_.push_back([label, show] { label->setText(show()); });
        } else {
            unbound_ << objectName;
        }
    }

    void bindChoice(QWidget* root, Record& record, std::string_view name, int Record::*member) {
        auto* group = root->findChild<RadioGroup*>(qName(name));
        if (!group) {
            unbound_ << qName(name);
            return;
        }
        bound_ << qName(name);
        QObject::connect(group, &RadioGroup::itemIndexChanged, group,
                         [&record, member](int index) { record.*member = index; });
        refreshers_.push_back([group, &record, member] { group->setItemIndex(record.*member); });
    }

    void bindFlag(QWidget* root, Record& record, std::string_view name, bool Record::*member) {
        auto* box = root->findChild<QCheckBox*>(qName(name));
        if (!box) {
            unbound_ << qName(name);
            return;
        }
        bound_ << qName(name);
        QObject::connect(box, &QCheckBox::toggled, box,
                         [&record, member](bool on) { record.*member = on; });
        refreshers_.push_back([box, &record, member] { box->setChecked(record.*member); });
    }

    std::vector<std::function<void()>> refreshers_;
    QStringList unbound_;
    QStringList bound_;
    QStringList unboundControls_;
};

} // namespace cardan

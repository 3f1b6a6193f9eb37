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
    // must outlive the controls. The `ownControls` the window fills itself are left to it,
    // even one named as a field. The input controls under `root` that no field took (a
    // misspelt object name), other than those, are listed in unboundControls() and on
    // `root` itself, in the property kUnboundControlsProperty, where a window's test reads
    // them.
    RecordBinding(QWidget* root, Record& record, const QStringList& ownControls = {})
        : own_(ownControls), bound_(ownControls) {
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
    // The controls' connections hold the binding's address.
    RecordBinding(const RecordBinding&) = delete;
    RecordBinding& operator=(const RecordBinding&) = delete;

    // Shows every bound field's value as the record holds it. A numeric field that already
    // holds the record's value keeps its text, so the engineer's typing is never rewritten.
    void refresh() {
        refreshing_ = true;
        for (const auto& show : refreshers_)
            show();
        refreshing_ = false;
    }

    // Called after a control has written what the engineer gave into the record; never for
    // what refresh() shows.
    void setEditedHandler(std::function<void()> edited) { edited_ = std::move(edited); }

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
        auto* field =
            own_.contains(qName(name)) ? nullptr : root->findChild<NumericField*>(qName(name));
        if (!field) {
            unbound_ << qName(name);
            return;
        }
        bound_ << qName(name);
        QObject::connect(field, &NumericField::valueChanged, field,
                         [this, &record, member](double v) {
                             record.*member = v;
                             edited();
                         });
        refreshers_.push_back([field, &record, member] {
            const double held = record.*member;
            if (!(field->value() == held))
                field->setValue(held);
        });
    }

    void bindText(QWidget* root, Record& record, std::string_view name,
                  std::string Record::*member) {
        const QString objectName = qName(name);
        auto show = [&record, member] { return QString::fromStdString(record.*member); };
        if (own_.contains(objectName)) {
            unbound_ << objectName;
        } else if (auto* edit = root->findChild<QLineEdit*>(objectName);
                   edit && !qobject_cast<NumericField*>(edit)) {
            bound_ << objectName;
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [this, &record, member](const QString& t) {
                                 record.*member = t.toStdString();
                                 edited();
                             });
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
            QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                             [this, &record, member](const QString& t) {
                                 record.*member = t.toStdString();
                                 edited();
                             });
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
                         [this, &record, member](int index) {
                             record.*member = index;
                             edited();
                         });
        refreshers_.push_back([group, &record, member] { group->setItemIndex(record.*member); });
    }

    void bindFlag(QWidget* root, Record& record, std::string_view name, bool Record::*member) {
        auto* box = root->findChild<QCheckBox*>(qName(name));
        if (!box) {
            unbound_ << qName(name);
            return;
        }
        bound_ << qName(name);
        QObject::connect(box, &QCheckBox::toggled, box, [this, &record, member](bool on) {
            record.*member = on;
            edited();
        });
        refreshers_.push_back([box, &record, member] { box->setChecked(record.*member); });
    }

    void edited() const {
        if (edited_ && !refreshing_)
            edited_();
    }

    std::vector<std::function<void()>> refreshers_;
    std::function<void()> edited_;
    bool refreshing_ = false;
    QStringList unbound_;
    const QStringList own_;
    QStringList bound_;
    QStringList unboundControls_;
};

} // namespace cardan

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
#include <functional>
#include <vector>

namespace cardan {

template <class Record> class RecordBinding {
  public:
    // Binds every child of `root` whose object name is a field of the record. The record
    // must outlive the controls.
    RecordBinding(QWidget* root, Record& record) {
        const FieldTable<Record>& table = fieldTable<Record>();
        for (const auto& [name, member] : table.numbers)
            bindNumber(root, record, name, member);
        for (const auto& [name, member] : table.texts)
            bindText(root, record, name, member);
        for (const auto& [name, member] : table.choices)
            bindChoice(root, record, name, member);
        for (const auto& [name, member] : table.flags)
            bindFlag(root, record, name, member);
    }

    // Shows every bound field's value as the record holds it.
    void refresh() const {
        for (const auto& show : refreshers_)
            show();
    }

    // Fields of the record that have no control in this window.
    const QStringList& unboundFields() const { return unbound_; }

  private:
    static QString qName(std::string_view name) {
        return QString::fromUtf8(name.data(), int(name.size()));
    }

    void bindNumber(QWidget* root, Record& record, std::string_view name, double Record::*member) {
        auto* field = root->findChild<NumericField*>(qName(name));
        if (!field) {
            unbound_ << qName(name);
            return;
        }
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
            QObject::connect(
                edit, &QLineEdit::textChanged, edit,
                [&record, member](const QString& t) { record.*member = t.toStdString(); });
            refreshers_.push_back([edit, show] {
                if (edit->text() != show())
                    edit->setText(show());
            });
        } else if (auto* combo = root->findChild<QComboBox*>(objectName)) {
            QObject::connect(
                combo, &QComboBox::currentTextChanged, combo,
                [&record, member](const QString& t) { record.*member = t.toStdString(); });
            refreshers_.push_back([combo, show] {
                if (combo->currentText() != show())
                    combo->setCurrentText(show());
            });
        } else if (auto* label = root->findChild<QLabel*>(objectName)) {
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
        QObject::connect(box, &QCheckBox::toggled, box,
                         [&record, member](bool on) { record.*member = on; });
        refreshers_.push_back([box, &record, member] { box->setChecked(record.*member); });
    }

    std::vector<std::function<void()>> refreshers_;
    QStringList unbound_;
};

} // namespace cardan

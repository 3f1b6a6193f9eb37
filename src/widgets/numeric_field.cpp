// Numeric field: the held double, its text with the decimal comma, and the re-read of the
// shown text when the engineer leaves the field.
#include "numeric_field.h"

#include "layout/text_writing.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

namespace cardan {

namespace {

// Digits, one sign and one decimal mark; anything else never reaches the text. One for
// every field: its expression is compiled once, not once a field, as a window opens.
const QValidator* numberValidator() {
    static const QRegularExpressionValidator validator(
        QRegularExpression(QStringLiteral("[-+]?[0-9]*([,.][0-9]*)?")));
    return &validator;
}

} // namespace

NumericField::NumericField(QWidget* parent) : QLineEdit(parent) {
    setValidator(numberValidator());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(format(value_, decimals_));
    connect(this, &QLineEdit::textEdited, this, &NumericField::followTypedText);
}

NumericField::NumericField(const QString& objectName, QWidget* parent) : NumericField(parent) {
    setObjectName(objectName);
}

QString NumericField::format(double value, int decimals) {
    return QString::fromStdString(fieldNumber(value, decimals));
}

bool NumericField::parse(const QString& text, double* value) {
    QString normalized = text.trimmed();
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normalized.isEmpty() || normalized == QLatin1String("-") ||
        normalized == QLatin1String("+") || normalized == QLatin1String("."))
        return false;
    bool ok = false;
    const double parsed = normalized.toDouble(&ok);
    if (ok)
        *value = parsed;
    return ok;
}

void NumericField::setValue(double value) {
    setText(format(value, decimals_));
    store(value);
}

void NumericField::setDecimals(int decimals) {
    decimals_ = decimals;
    setText(format(value_, decimals_));
}

void NumericField::store(double value) {
    const bool changed = !(value == value_) && !(std::isnan(value) && std::isnan(value_));
    value_ = value;
    if (changed)
        emit valueChanged(value_);
}

void NumericField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    userWasIn_ = true;
}

void NumericField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu or a context menu opening takes the focus only for a moment; the engineer
    // is still in the field.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (userWasIn_) {
        userWasIn_ = false;
        rereadShownText();
    }
}

void NumericField::followTypedText(const QString& text) {
    // A button that takes no focus, pressed right after typing, reads what was typed: the
    // value counts before the field is left, unrounded until then.
    userWasIn_ = true;
    double typed = 0;
    if (parse(text, &typed))
        store(typed);
}

void NumericField::rereadShownText() {
    double typed = 0;
    if (!parse(text(), &typed)) {
        // An emptied or half-typed field ("-", ",") gives back the value it held rather
        // than losing it.
        setText(format(value_, decimals_));
        return;
    }
    const QString shown = format(typed, decimals_);
    double rounded = typed;
    parse(shown, &rounded);
    setText(shown);
    store(rounded);
}

} // namespace cardan

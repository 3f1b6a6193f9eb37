// The numeric field used for every NE_ control: it holds one double and shows it with a
// fixed number of decimals and the decimal comma. A value set by code keeps its full
// precision; a value being typed counts as typed, and once the user leaves the field it is
// re-read from the shown text.
#pragma once

#include <QLineEdit>

namespace cardan {

class NumericField : public QLineEdit {
    Q_OBJECT
  public:
    explicit NumericField(QWidget* parent = nullptr);
    NumericField(const QString& objectName, QWidget* parent);

    double value() const { return value_; }
    // Shows the value rounded to the decimals but holds it unchanged. No clamping: the
    // layout needs negative, huge and even infinite values to reach the engineer.
    void setValue(double value);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals);

    // How a value reads with `decimals` places and a decimal comma ("1234,6", "-0,5").
    static QString format(double value, int decimals);
    // Reads a typed number; both the comma and the point are taken as the decimal mark.
    static bool parse(const QString& text, double* value);

  signals:
    void valueChanged(double value);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // The held value follows the text as it is typed; a half-typed text ("-", "") that is
    // no number yet leaves the value as it was.
    void followTypedText(const QString& text);
    // What the engineer sees is what counts once he has been in the field: the shown
    // text is read back, so a typed value is rounded to the shown decimals.
    void rereadShownText();
    void store(double value);

    double value_ = 0;
    int decimals_ = 1;
    bool userWasIn_ = false;
};

} // namespace cardan

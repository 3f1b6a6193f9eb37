// The about window Form_o_prilojenii: what the program can do, in an editable text whose
// changes last until the program ends.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace cardan {

class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // The capability lines, as the window starts with them.
    static QString initialText();

  private:
    QPlainTextEdit* Memo1;
};

} // namespace cardan

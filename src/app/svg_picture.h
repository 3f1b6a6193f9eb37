// A picture of the program's own (the splash logo, the about sign) drawn from its SVG at
// whatever size and device pixel ratio it is shown, stretched over the control as the
// windows were designed, so it stays sharp on a screen scaled to 150 % or 200 %.
#pragma once

#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace cardan {

class SvgPicture : public QWidget {
  public:
    SvgPicture(const QString& resource, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QSvgRenderer* renderer_;
};

} // namespace cardan

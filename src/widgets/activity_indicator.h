// The activity indicator of the entry tabs: a ring of white sectors turning one sector per
// frame (100 ms), drawn only while it runs. An entry blocks the window while it reads and
// writes a model, so starting the indicator paints it at once.
#pragma once

#include <QWidget>

class QTimer;

namespace cardan {

class ActivityIndicator : public QWidget {
    Q_OBJECT
  public:
    ActivityIndicator(const QString& objectName, QWidget* parent = nullptr);

    void start();
    void stop();
    int frame() const { return frame_; }

    static constexpr int kFrameDelayMs = 100;
    static constexpr int kSectorCount = 12;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer* timer_;
    int frame_ = 0;
};

} // namespace cardan

// A radio group with a caption (RadioGroup_shema, RadioGroup_Flanec): one choice among
// its items, read and written as the item index.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace cardan {

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    // Items stacked under the caption, or side by side when `orientation` is horizontal.
    RadioGroup(const QString& objectName, const QString& caption, const QStringList& items,
               QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Vertical);

    // -1 while no item is chosen.
    int itemIndex() const;
    void setItemIndex(int index);

  signals:
    void itemIndexChanged(int index);

  private:
    QButtonGroup* buttons_;
};

} // namespace cardan

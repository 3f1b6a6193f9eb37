// Navigator bar over a dataset: the buttons, their enabled state and their actions.
#include "catalogue_widgets/dataset_navigator.h"

#include "widgets/dialogs.h"
#include "widgets/drawn_icon.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QToolButton>

namespace cardan::catalogue {

namespace {

// One button's text glyph and default hint. kLooks holds one entry per Button value and is indexed
// by the enum's integer value, so its order must follow the enum's order.
struct ButtonLook {
    const char* glyph;
    const char* hint;
};

// The glyphs stand for the usual navigator pictures.
constexpr std::array<ButtonLook, DatasetNavigator::kButtonCount> kLooks{{
    {"", "Первая"}, // drawn: the usual fonts have no glyph for it
    {"◀", "Предыдущая"},
    {"▶", "Следующая"},
    {"", "Последняя"},
    {"+", "Вставить"},
    {"−", "Удалить"},
    {"▲", "Редактировать"},
    {"✔", "Ввести"},
    {"✖", "Ой"},
    {"↻", "Освежить"},
}};

// "To the first" and "to the last": a triangle against a bar, white as the other glyphs on
// the theme's blue buttons.
QIcon edgeArrow(bool toFirst) {
    // Draws on a 16-pixel canvas. For "first", the bar covers x 3 to 5 and the triangle's tip at x
    // 5 points left from its base at x 12. For "last", the bar covers x 11 to 13 and the tip at x
    // 11 points right from its base at x 4.
    return drawnIcon(16, [toFirst](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Qt::white));
        const qreal bar = toFirst ? 3 : 11, tip = toFirst ? 5 : 11, base = toFirst ? 12 : 4;
        painter.drawRect(QRectF(bar, 3, 2, 10));
        const QPointF triangle[] = {{tip, 8}, {base, 3}, {base, 13}};
        painter.drawPolygon(triangle, 3);
    });
}

} // namespace

// Only the Yes button gives true. No is the default button, and any other way of closing the box
// also returns false.
bool confirmRecordDelete(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"),
                    QStringLiteral("Удалить запись?"), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    dialogs::keepTitleWhole(box);
    return box.exec() == QMessageBox::Yes;
}

// Every button is built, even those a window does not show, so button() and trigger() work for any
// Button value.
DatasetNavigator::DatasetNavigator(Dataset& dataset, std::initializer_list<Button> shown,
                                   QWidget* parent)
    : QWidget(parent), dataset_(dataset), confirmDelete_(confirmRecordDelete) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int b = 0; b < kButtonCount; ++b) {
        auto* button = new QToolButton(this);
        // First and Last get drawn icons, and their empty glyphs in kLooks are never used. All
        // other buttons show their glyph as text.
        if (b == First || b == Last)
            button->setIcon(edgeArrow(b == First));
        else
            button->setText(QString::fromUtf8(kLooks[b].glyph));
        // The name carries the enum index, so Insert's button is "navigatorButton4".
        button->setObjectName(QStringLiteral("navigatorButton%1").arg(b));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Every button starts hidden. Only those listed in `shown` are then made visible, and a
        // button listed twice is simply shown twice over.
        button->setVisible(false);
        hints_[b] = QString::fromUtf8(kLooks[b].hint);
        const auto which = static_cast<Button>(b);
        connect(button, &QToolButton::clicked, this, [this, which] { trigger(which); });
        layout->addWidget(button);
        buttons_[b] = button;
    }
    for (Button b : shown)
        buttons_[b]->setVisible(true);
    errorHandler_ = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Ошибка"), message);
    };
    // From here on, every dataset reset, row change or state change reruns updateButtons. The
    // destructor unregisters, so the dataset must outlive this navigator.
    dataset_.addObserver(this);
    applyHints();
    updateButtons();
}

DatasetNavigator::~DatasetNavigator() {
    dataset_.removeObserver(this);
}

// isHidden reflects setVisible even before the window appears, whereas isVisible would stay false
// until then.
bool DatasetNavigator::isShown(Button which) const {
    return !buttons_[which]->isHidden();
}

void DatasetNavigator::setHint(Button which, const QString& hint) {
    hints_[which] = hint;
    applyHints();
}

void DatasetNavigator::setShowHints(bool show) {
    showHints_ = show;
    applyHints();
}

// hints_ keeps every text, including those from setHint, so turning hints off only clears the tool
// tips and turning them back on restores them.
void DatasetNavigator::applyHints() {
    for (int b = 0; b < kButtonCount; ++b)
        buttons_[b]->setToolTip(showHints_ ? hints_[b] : QString());
}

void DatasetNavigator::setConfirmDelete(std::function<bool(QWidget*)> confirm) {
    confirmDelete_ = std::move(confirm);
}

void DatasetNavigator::setErrorHandler(std::function<void(const QString&)> handler) {
    errorHandler_ = std::move(handler);
}

// At the first row of an open, browsing dataset, First and Prior are disabled, Next and Last
// depend on Eof, and Post and Cancel stay off. Edit and Refresh need browsing, while Insert and
// Delete are allowed during a pending row.
void DatasetNavigator::updateButtons() {
    const bool open = dataset_.isOpen();
    const bool pending =
        dataset_.state() == DatasetState::Insert || dataset_.state() == DatasetState::Edit;
    const bool browsing = open && !pending;
    // A move off a pending row posts it first, as leaving a row in the grid does.
    buttons_[First]->setEnabled(open && !dataset_.isBof());
    buttons_[Prior]->setEnabled(open && !dataset_.isBof());
    buttons_[Next]->setEnabled(open && !dataset_.isEof());
    buttons_[Last]->setEnabled(open && !dataset_.isEof());
    buttons_[Insert]->setEnabled(open);
    buttons_[Delete]->setEnabled(open && !dataset_.isEmpty());
    buttons_[Edit]->setEnabled(browsing && !dataset_.isEmpty());
    buttons_[Post]->setEnabled(open && pending);
    buttons_[Cancel]->setEnabled(open && pending);
    buttons_[Refresh]->setEnabled(browsing);
}

void DatasetNavigator::trigger(Button which) {
    // This is emitted before the dataset is touched, so a connected grid can hand over its edited
    // cell first.
    emit aboutToAct(which);
    // Because the status starts as done, Cancel and a declined delete never report a failure.
    Status status = Status::done();
    switch (which) {
    case First:
        status = dataset_.first();
        break;
    case Prior:
        status = dataset_.prior();
        break;
    case Next:
        status = dataset_.next();
        break;
    case Last:
        status = dataset_.last();
        break;
    case Insert:
        status = dataset_.insert();
        break;
    case Delete:
        // Without a confirmation function, the delete runs without asking.
        if (!confirmDelete_ || confirmDelete_(this))
            status = dataset_.remove();
        break;
    case Edit:
        status = dataset_.edit();
        break;
    case Post:
        status = dataset_.post();
        break;
    case Cancel:
        dataset_.cancel();
        break;
    case Refresh:
        status = dataset_.refresh();
        break;
    }
    // This runs even after a failed action, so the buttons match whatever state the dataset was
    // left in.
    updateButtons();
    // Each failure reaches both the failed signal and the error handler, in that order.
    if (!status.ok()) {
        const QString message = QString::fromStdString(status.message());
        emit failed(message);
        if (errorHandler_)
            errorHandler_(message);
    }
}

} // namespace cardan::catalogue

// The main window Form_Glavn: the connect button, the 3D view of the layout, the input and
// results panels over it, the scheme picture and the notes, the main and context menus.
// It shows the layout document's layout, scene and catalogue, and follows its changes.
#pragma once

#include "document/layout_document.h"
#include "layout/animation_pace.h"
#include "layout/records.h"
#include "layout/scene.h"
#include "layout/view.h"
#include "widgets/message_component.h"
#include "widgets/record_binding.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QDateTime;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace cardan {

class SplashWindow;
class SuspensionSweepWindow;

namespace view3d {
class SceneView;
}
class RollUpPanel;

// The date stamp of the input panel: the date in the regional short format, " ; ", and the
// time in the regional long format without a time zone ("14.12.2024 ; 14:05:33" in Russia).
QString dateStampText(const QDateTime& moment);

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // FormCreate. The splash, when there is one, hands over to this window and is closed
    // with it.
    explicit MainWindow(LayoutDocument& document, SplashWindow* splash = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    const std::filesystem::path& programDir() const { return document_.programDir(); }

    // The document's layout. The panels show it again on every change the document tells;
    // refreshPanels() shows it after it was changed behind the document's back.
    Layout& layout() { return document_.layout(); }
    void refreshPanels();

    // The document's main scene and the camera, drawn by the 3D view GLSceneViewer1, which
    // also loads the scene's models.
    Scene& scene() { return document_.scene(); }
    Camera& camera() { return camera_; }
    view3d::SceneView& sceneView() { return *GLSceneViewer1; }

    // ADOConnection1 with the datasets Query_Koordin ... Query_Kard.
    catalogue::Catalogue& catalogue() { return document_.catalogue(); }
    bool isConnected() const { return connected_; }

    const MessageComponent& messageGlav() const { return Message_Glav; }

    // Windows built later register with the menu command that shows them; until then the
    // command stays disabled. The search window also takes the length bounds it opens with.
    enum class WindowCommand {
        Coordinates,
        PowerUnit,
        Axle,
        ForkFlanges,
        Supplementary,
        About,
        Kinematics
    };
    void attachWindow(WindowCommand command, QWidget* window);
    void attachSearchWindow(QWidget* window,
                            std::function<void(double lminMm, double lmaxMm)> setLengthBounds);

    // Event handlers, named after their control and event.
    void SpeedButtonПодключитьсяClick();
    void N_Poisk_kard_valClick();
    void N_Shema_ustClick();
    void N_save_imageClick();
    void N_o_prilojeniiClick();
    void N_vid_sverhuClick();
    void N_vid_sbokuClick();
    void N_vid_3DClick();
    void N_vkl_animaciuClick();
    void N_vykl_animaciuClick();
    void Timer_DataTimer();
    void Timer_AnimationTimer();
    void FormMouseWheel(int wheelDelta);
    // "Сохранить компоновку" (Ctrl+S): into the layout's file without asking for one; a
    // layout without a file asks, as "Сохранить компоновку как…" always does.
    void N_save_layoutClick();
    void N_save_layout_asClick();
    void N_open_layoutClick();
    void N_Hod_podveskiClick();
    void N_save_reportClick();

    // The layout file. Saving writes the whole layout (every window's working values, the
    // main window's inputs and notes, the chosen rows) through a temporary file renamed over
    // the old one; opening fills every window, places the units as the apply buttons do and
    // runs the shaft calculation. A file that cannot be written or read is reported and
    // changes nothing. Both return true when done.
    bool saveLayoutTo(const QString& file);
    bool openLayoutFrom(const QString& file);
    // The file last saved or opened ("" before either), and whether the layout has changed
    // since then (or since the start, before either).
    const QString& layoutFile() const { return document_.layoutFile(); }
    bool layoutChangedSinceSaved() const { return document_.changedSinceSaved(); }
    // The layout report to a PDF or Word file, by its extension: the layout's panels, the
    // 3D view drawn off screen at print resolution, the sweep and the notes. A layout never
    // computed is refused; a file that cannot be written is reported with its name and
    // stays as it was. True when written.
    bool saveReportTo(const QString& file);
    // The suspension sweep window, created at its first showing.
    SuspensionSweepWindow* sweepWindow() const { return sweepWindow_; }

    // The clock, in milliseconds, by which Timer_AnimationTimer measures the time since the
    // previous tick (test seam; a monotonic clock by default).
    void setAnimationClock(std::function<std::int64_t()> nowMs);

  protected:
    void closeEvent(QCloseEvent* event) override;   // FormClose
    void resizeEvent(QResizeEvent* event) override; // FormResize
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createClientArea();
    void createSceneView();
    void createMenus();
    QGroupBox* createInputPanel(QWidget* parent);
    QGroupBox* createResultsPanel(QWidget* parent);
    bool zoomsOnWheel(QObject* watched) const;
    void applyResizeRules();
    void fillClientArea();
    void redrawView();
    void updateWindowCommands();
    void showWindow(QWidget* window);
    void paintVerdictColours();
    // The results panel greyed with its caption while the results are out of date.
    void showResultsState();
    // What the document changed, shown once.
    void showChanges(LayoutDocument::Changes what);
    void rememberLayoutFolder(const QString& file);
    QString layoutFolder() const;
    void showLayoutFileInTitle();
    void refreshSweep();
    // Asks "Сохранить изменения в компоновке?" when the layout has changed since it was
    // saved or opened; true when it may be left (unchanged, saved, or not to be saved).
    bool mayLeaveLayout();
    // Asks, when the results are out of date, whether the inputs are to be saved without
    // them; true when the save may go on.
    bool maySaveWithoutResults();

    LayoutDocument& document_;
    QPointer<SplashWindow> splash_;
    Camera camera_;
    bool connected_ = false;
    MessageComponent Message_Glav{this};

    QWidget* clientArea_ = nullptr;
    QPushButton* SpeedButtonПодключиться = nullptr;
    view3d::SceneView* GLSceneViewer1 = nullptr;
    QGroupBox* GroupBox_Ishod_dannye = nullptr;
    QGroupBox* GroupBox_rezult_rash = nullptr;
    QLabel* Label_rezult_ustareli = nullptr; // "Результаты не соответствуют ..."
    RollUpPanel* Panel_Shema = nullptr;
    QLabel* Image_Shema = nullptr;
    QPlainTextEdit* Memo_Primech = nullptr;
    QLabel* StaticText_Data = nullptr;
    QTimer* Timer_Data = nullptr;
    QTimer* Timer_Animation = nullptr;
    AnimationPace animationPace_;
    QElapsedTimer sinceCreation_;
    std::function<std::int64_t()> animationClock_;
    QMenu* PopupMenu1 = nullptr;

    QAction* N_zagruzit = nullptr;
    QAction* N_koordinaty = nullptr;
    QAction* N_KPP = nullptr;
    QAction* N_Most = nullptr;
    QAction* N_vil_flan = nullptr;
    QAction* N_Okno_obhod_rash = nullptr;
    QAction* N_Poisk_kard_val = nullptr;
    QAction* N_save_image = nullptr;
    QAction* N_save_layout = nullptr;
    QAction* N_save_layout_as = nullptr;
    QAction* N_save_report = nullptr;
    QAction* N_open_layout = nullptr;
    QAction* N_Hod_podveski = nullptr;
    QAction* N_Kinematika = nullptr;

    SuspensionSweepWindow* sweepWindow_ = nullptr;

    std::unique_ptr<RecordBinding<Ishod_dannye>> inputBinding_;
    std::unique_ptr<RecordBinding<Rezult_rash>> resultsBinding_;

    std::map<WindowCommand, QWidget*> attachedWindows_;
    QWidget* searchWindow_ = nullptr;
    std::function<void(double, double)> setSearchLengthBounds_;
};

} // namespace cardan

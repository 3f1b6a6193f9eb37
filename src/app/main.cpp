// cardan-shaft: the cardan shaft layout program. Starts the windows and runs the message loop.
#include "app/application.h"
#include "view3d/scene_view.h"

int main(int argc, char** argv) {
    cardan::enableHighDpiScaling();
    cardan::view3d::SceneView::setDefaultSurfaceFormat();
    cardan::GuardedApplication application(argc, argv);
    cardan::startUp();
    return application.exec();
}

// cardan-shaft: the cardan shaft layout program. Starts the windows and runs the message loop.
#include "app/application.h"

int main(int argc, char** argv) {
    cardan::GuardedApplication application(argc, argv);
    cardan::startUp();
    return application.exec();
}

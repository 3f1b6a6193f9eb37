// Off-screen pictures: render, read the colour buffer back, turn VTK's bottom-up rows over.
#include "offscreen_picture.h"

#include <algorithm>
#include <cstring>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

namespace cardan::view3d {

namespace {

// VTK's image rows run bottom-up.
QImage toQImage(vtkImageData* image) {
    int dims[3];
    image->GetDimensions(dims);
    const int width = dims[0], height = dims[1];
    QImage picture(width, height, QImage::Format_RGB888);
    const auto* pixels = static_cast<const unsigned char*>(image->GetScalarPointer());
    const int components = image->GetNumberOfScalarComponents();
    for (int y = 0; y < height; ++y) {
        // Picture row y takes VTK row height-1-y: with a height of 4, row 0 reads VTK's row 3. The
        // row step counts every component, so an RGBA buffer is stepped correctly while only its
        // first three bytes per pixel are copied.
        const unsigned char* row = pixels + std::size_t(height - 1 - y) * width * components;
        uchar* out = picture.scanLine(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(out + 3 * x, row + components * x, 3);
    }
    // RGB32 is the format the on-screen grab is also converted to.
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage renderOffScreen(vtkRenderer* renderer, const QSize& size) {
    vtkNew<vtkRenderWindow> window;
    window->SetOffScreenRendering(1);
    window->SetMultiSamples(0); // as on screen
    // A zero or negative size is raised to one pixel so the window can still be drawn.
    window->SetSize(std::max(size.width(), 1), std::max(size.height(), 1));
    window->AddRenderer(renderer);
    window->Render();
    vtkNew<vtkWindowToImageFilter> grab;
    grab->SetInput(window);
    grab->SetInputBufferTypeToRGB();
    // The picture is read from the back buffer the render just drew into.
    grab->ReadFrontBufferOff();
    grab->Update();
    QImage picture = toQImage(grab->GetOutput());
    window->Finalize();
    return picture;
}

} // namespace cardan::view3d

// The check a VRML 2.0 model passes before VTK's importer reads it. The importer trusts
// its input: a Shape without geometry, a colour with one number, a node of the wrong kind
// in a field, a USE of geometry or a normal index past the list make it crash or write
// past its arrays. So the text is parsed here against the part of VRML 2.0 that CAD
// exporters write, typed field by field, and only the shapes' geometry is handed on.
#pragma once

#include "layout/outcome.h"

#include <string>
#include <string_view>

namespace cardan::view3d {

// Failed with why the model is refused, in Russian, with the line where reading stopped.
struct VrmlCheck : Outcome {
    // The same scene with only grouping, transforms, shapes and their geometry: no
    // appearance, normals, colours, texture coordinates, lights or viewpoints, which the
    // view does not draw and which the importer handles unsafely; numbers and lists in
    // the plain forms the importer reads. Empty when refused.
    std::string geometryOnly;
};

VrmlCheck checkVrml(std::string_view text);

} // namespace cardan::view3d

// loadObj: reads one Wavefront OBJ file into a flat, unit-sized, centred triangle mesh with its
// vertex buffer. Malformed lines are logged with the file and line number and skipped.
#pragma once

#include "resources/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace democore {

// No mesh when the file cannot be opened. Needs a current GL context for the vertex buffer.
std::unique_ptr<Mesh> loadObj(const std::string& path);

// The lines of an OBJ file as a scaled and centred mesh named name, without the vertex buffer
// (no GL needed). Logs as loadObj does.
std::unique_ptr<Mesh> parseObj(const std::string& name, const std::vector<std::string>& lines);

} // namespace democore

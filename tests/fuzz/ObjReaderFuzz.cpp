// The OBJ reader, from memory, up to the vertex buffer (which needs GL): lines, faces, scaling,
// centring.
#include "FuzzInput.h"

#include "core/FileUtils.h"
#include "resources/ObjLoader.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input;
    std::vector<std::string> lines;
    democore::splitLines(input.text(data, size), lines, false);
    democore::parseObj("fuzz.obj", lines);
    return 0;
}

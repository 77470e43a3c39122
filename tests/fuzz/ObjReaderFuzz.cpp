// The OBJ reader up to the vertex buffer (which needs GL): lines, faces, scaling, centring.
#include "FuzzInput.h"

#include "core/FileUtils.h"
#include "resources/ObjLoader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input(".obj");
    std::vector<std::string> lines;
    if (democore::readLines(input.write(data, size), lines, false))
        democore::parseObj("fuzz.obj", lines);
    return 0;
}

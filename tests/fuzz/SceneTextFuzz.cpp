// The scenes' text files (poems and credits), from memory, through each scene's poem table and
// the layout that measures every line with the demo's font at two window sizes.
#include "FuzzInput.h"

#include "resources/FontManager.h"
#include "scenes/Summer.h"
#include "scenes/Yore.h"
#include "scenes/Zived.h"
#include "scenes/kit/PoemLayout.h"
#include "scenes/kit/SceneText.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct SceneLines {
    democore::PoemTable (*table)(const std::vector<std::string>&);
    std::size_t count;
};

const democore::Font* measureFont()
{
    auto& fonts = democore::FontManager::instance();
    fonts.addFont("fuzz", SORRELVANE_SOURCE_DIR "/data/fonts/script.fnt", "fuzz_0.png");
    return fonts.getFont("fuzz");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input;
    static const democore::Font* font = measureFont();
    const SceneLines scenes[] = {
        {&democore::Summer::poemTable, democore::Summer::PoemLines},
        {&democore::Yore::poemTable, democore::Yore::PoemLines + democore::Yore::CreditLines},
        {&democore::Zived::poemTable, democore::Zived::PoemLines},
    };
    const std::string_view text = input.text(data, size);
    for (const SceneLines& scene : scenes) {
        const std::vector<std::string> lines = democore::SceneText::fromText("fuzz.txt", text, scene.count);
        if (lines.size() != scene.count)
            std::abort(); // a scene always gets the lines it asks for
        democore::PoemLayout layout(scene.table(lines), font);
        layout.place(1280, 720);
        layout.place(320, 200);
    }
    return 0;
}

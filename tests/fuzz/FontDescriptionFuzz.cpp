// The BMFont description reader, from memory, and the text measure over what it read.
#include "FuzzInput.h"

#include "resources/FontManager.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input;
    auto& fonts = democore::FontManager::instance();
    const std::string_view text = input.text(data, size);
    fonts.addFontText("fuzz", "fuzz.fnt", text, "fuzz_0.png");
    if (const democore::Font* font = fonts.fonts().count("fuzz") ? fonts.fonts().at("fuzz").get() : nullptr) {
        font->getTextWidth("Kesä yö, AVA Wa");
        font->getTextWidth(std::string(text.substr(0, std::min<std::size_t>(size, 256))));
        font->getLineHeight();
    }
    // Nothing kept past the input: libFuzzer looks for a leak after any input that keeps memory.
    fonts.clear();
    return 0;
}

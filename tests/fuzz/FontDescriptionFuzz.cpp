// The BMFont description reader and the text measure over what it read.
#include "FuzzInput.h"

#include "resources/FontManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input(".fnt");
    auto& fonts = democore::FontManager::instance();
    fonts.clear();
    fonts.addFont("fuzz", input.write(data, size), "fuzz_0.png");
    if (const democore::Font* font = fonts.fonts().count("fuzz") ? fonts.fonts().at("fuzz").get() : nullptr) {
        font->getTextWidth("Kesä yö, AVA Wa");
        font->getTextWidth(std::string(reinterpret_cast<const char*>(data), size < 256 ? size : 256));
        font->getLineHeight();
    }
    return 0;
}

// The script as a document under a random sequence of edits. The input is a script, and after its
// last NUL the bytes that choose the edits (without a NUL the choices come from a generator seeded
// by the script). Whatever the edits: the document read is the bytes given; every site holds the
// text of the value its store holds; the document read again gives the stores the edits made;
// every line outside the edited values and trigger lines is as it was; and undoing everything
// gives back the bytes read. Any difference aborts.
#include "FuzzInput.h"

#include "editing/EditHistory.h"
#include "resources/ResourceBlocks.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "support/ScriptStoreChecks.h"
#include "sync/SyncManager.h"

#include <cstdio>
#include <limits>
#include <map>

namespace {

using namespace democore;

// Choices from the input's tail, then from a generator.
class Choices {
public:
    Choices(std::string_view bytes, std::uint64_t seed) : bytes_(bytes), state_(seed | 1) {}

    unsigned byte()
    {
        if (at_ < bytes_.size())
            return static_cast<unsigned char>(bytes_[at_++]);
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<unsigned>(state_ >> 56);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : (byte() << 16 | byte() << 8 | byte()) % n; }
    std::uint32_t word() { return byte() << 24 | byte() << 16 | byte() << 8 | byte(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::uint64_t state_;
};

void check(bool ok, const std::string& what)
{
    if (ok)
        return;
    std::fprintf(stderr, "script document: %s\n", what.c_str());
    std::abort();
}

void check(const std::string& problem)
{
    check(problem.empty(), problem);
}

std::string someText(const ValueSite& site, Choices& choices)
{
    static const char* const pool[] = {
        "0", "1", "-2", "1.5", "1e-3", "3.4e38", "1e50", "2147483647", "2147483648", "+7", "-0", "true", "FALSE",
        "yes", "gl_one", "GL_SRC_ALPHA", "gl_src_color", "hello world", "a  b", "", " x", "x;y", "tab\tbed",
        "}", "{", "#1", "/*", "two\nlines", "Mixed Case", "1.5x", "nan", "inf", "song.ogg",
    };
    if (choices.byte() % 4 == 0) {
        // A few raw bytes of the input.
        std::string raw;
        for (std::size_t n = choices.below(6); n > 0; --n)
            raw += static_cast<char>(choices.byte());
        return raw;
    }
    (void)site;
    return pool[choices.below(std::size(pool))];
}

SiteValue someValue(const ValueSite& site, Choices& choices)
{
    switch (site.text()) {
    case ValueSite::Text::Float: {
        const std::uint32_t bits = choices.word();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // Mostly small numbers, as a drag makes them.
        if (choices.byte() % 2 == 0)
            value = static_cast<float>(static_cast<int>(bits % 20001) - 10000) / 1000.0f;
        return value;
    }
    case ValueSite::Text::Int: return static_cast<int>(choices.word());
    case ValueSite::Text::Bool: return choices.byte() % 2 == 0;
    case ValueSite::Text::Blendmode: {
        static const unsigned int factors[] = {0u, 1u, 0x300u, 0x301u, 0x302u, 0x303u, 0x304u, 0x305u,
                                               0x306u, 0x307u, 0x308u};
        return factors[choices.below(std::size(factors))];
    }
    case ValueSite::Text::String:
    case ValueSite::Text::Word: break;
    }
    return someText(site, choices);
}

std::vector<std::size_t> liveSites(const ScriptDocument& document, bool triggersOnly)
{
    std::vector<std::size_t> ids;
    for (std::size_t id = 0; id < document.siteCount(); ++id)
        if (document.isLive(id) && (!triggersOnly || document.site(id).kind == ValueSite::Kind::Trigger))
            ids.push_back(id);
    return ids;
}

// The lines that hold no trigger, each value's text (and the blanks before a string's) masked.
std::vector<std::string> maskedLines(const ScriptDocument& document)
{
    std::map<int, std::vector<std::size_t>> onLine;
    for (const std::size_t id : liveSites(document, false))
        onLine[document.site(id).line].push_back(id);
    std::vector<std::string> lines;
    for (int number = 1; number <= document.lineCount(); ++number) {
        const auto sites = onLine.find(number);
        bool trigger = false;
        std::string masked(document.line(number));
        if (sites != onLine.end()) {
            const std::size_t start = document.line(number).data() - document.bytes().data();
            // From the last site back, so the earlier offsets hold.
            for (auto it = sites->second.rbegin(); it != sites->second.rend(); ++it) {
                const ValueSite& site = document.site(*it);
                trigger = trigger || site.kind == ValueSite::Kind::Trigger;
                std::size_t begin = site.span.begin - start;
                if (site.text() == ValueSite::Text::String)
                    while (begin > 0 && masked[begin - 1] == ' ')
                        --begin;
                masked.replace(begin, site.span.end - start - begin, "\x01");
            }
        }
        if (!trigger)
            lines.push_back(std::move(masked));
    }
    return lines;
}

struct Load {
    Params params;
    SyncManager sync;
    ScriptLoadResult result;
};

void plainLoad(std::string_view bytes, Load& into)
{
    ScriptLoader loader;
    ResourceBlocks::registerWith(loader, ResourceBlocks::Use::CheckOnly);
    into.result = loader.loadText("fuzz.txt", bytes, into.params, into.sync);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input;
    const std::string_view all = input.text(data, size);
    const std::size_t nul = all.rfind('\0');
    const std::string_view script = nul == std::string_view::npos ? all : all.substr(0, nul);
    std::uint64_t seed = 1469598103934665603ull;
    for (const char c : script)
        seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    Choices choices(nul == std::string_view::npos ? std::string_view() : all.substr(nul + 1), seed);

    Load edited;
    ScriptLoader loader;
    ResourceBlocks::registerWith(loader, ResourceBlocks::Use::CheckOnly);
    ScriptDocument document =
        ScriptDocument::load("fuzz.txt", std::string(script), loader, edited.params, edited.sync, &edited.result);
    check(document.bytes() == script, "the document is not the bytes read");
    check(storechecks::checkSites(document, edited.params, edited.sync, edited.result.config));
    const std::vector<std::string> linesRead = maskedLines(document);

    EditHistory history(document, edited.params, edited.sync);
    history.setConfigSink([&](const ScriptConfig& c) { storechecks::merge(edited.result.config, c); });
    // A few dozen edits find what longer runs find, at a fraction of the time per input.
    constexpr int MaxEdits = 24;
    for (int step = 0; step < MaxEdits; ++step) {
        const std::vector<std::size_t> sites = liveSites(document, false);
        const std::size_t site = sites.empty() ? 0 : sites[choices.below(sites.size())];
        switch (choices.below(10)) {
        case 0:
        case 1:
            if (!sites.empty())
                history.setText(site, someText(document.site(site), choices));
            break;
        case 2:
            if (!sites.empty())
                history.setValue(site, someValue(document.site(site), choices));
            break;
        case 3:
            if (!sites.empty() && history.beginDrag(site)) {
                for (std::size_t n = choices.below(5); n > 0; --n)
                    history.dragValue(someValue(document.site(site), choices));
                if (choices.byte() % 3 == 0)
                    history.cancelDrag();
            }
            break;
        case 4:
            if (!edited.sync.triggerLists().empty()) {
                auto list = edited.sync.triggerLists().begin();
                std::advance(list, static_cast<std::ptrdiff_t>(choices.below(edited.sync.triggerLists().size())));
                const std::string name = list->first;
                history.addTrigger(name, Trigger{static_cast<int>(choices.word() % 200000) - 1000,
                                                 static_cast<int>(choices.word() % 5000)});
            }
            break;
        case 5: {
            const std::vector<std::size_t> triggers = liveSites(document, true);
            if (!triggers.empty())
                history.removeTrigger(triggers[choices.below(triggers.size())]);
            break;
        }
        case 8: {
            // Many at once, as a box in the strip deletes them: every so manyth trigger line.
            const std::vector<std::size_t> triggers = liveSites(document, true);
            std::vector<std::size_t> chosen;
            const std::size_t every = 1 + choices.below(3);
            for (std::size_t i = choices.below(2); i < triggers.size(); i += every)
                chosen.push_back(triggers[i]);
            if (!chosen.empty())
                history.removeTriggers(chosen);
            break;
        }
        case 6: history.undo(); break;
        case 7: history.redo(); break;
        default: history.markSaved(); break;
        }
    }
    history.commitDrag();

    // The stores the edits changed are the stores the edited document gives when read again.
    check(storechecks::checkSites(document, edited.params, edited.sync, edited.result.config));
    Load again;
    plainLoad(document.bytes(), again);
    check(storechecks::compareParams(edited.params, again.params));
    check(storechecks::compareSync(edited.sync, again.sync));
    check(storechecks::compareConfig(edited.result.config, again.result.config));
    check(maskedLines(document) == linesRead, "a line outside the edited values changed");

    // Everything undone: the bytes read, and the stores of the first load.
    while (history.canUndo())
        check(history.undo(), "an undo was refused");
    check(document.bytes() == script, "undoing everything does not give the bytes read");
    Load first;
    plainLoad(script, first);
    check(storechecks::compareParams(edited.params, first.params));
    check(storechecks::compareSync(edited.sync, first.sync));
    return 0;
}

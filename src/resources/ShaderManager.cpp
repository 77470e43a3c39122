// ShaderManager: finding, pairing, building and tracking the GLSL programs.
#include "resources/ShaderManager.h"
#include "core/DataPaths.h"

#include "core/FileUtils.h"
#include "core/LoadProblems.h"
#include "core/Log.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>
#include <vector>

namespace democore {

namespace {

// One problem per line of a driver's log, each naming the file it is about.
void reportLog(LoadProblems* problems, const std::string& file, const std::string& log)
{
    // A null problems means nobody collects them, and an empty log means the stage had nothing to
    // say; neither adds an entry.
    if (!problems || log.empty())
        return;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= log.size()) {
        // Without a further newline find answers npos, which min turns into the log's length. The
        // last line is then taken whole, and end + 1 passes the length and ends the loop instead
        // of wrapping to 0. For "a\n\nb" the pieces are "a", an empty one that is skipped, and
        // "b".
        const std::size_t end = std::min(log.find('\n', start), log.size());
        std::string line = log.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            problems->add(LoadProblems::Source::Shaders, file + ": " + line);
        start = end + 1;
    }
}

} // namespace

ShaderManager& ShaderManager::instance()
{
    // Built on the first call. Shader declares no destructor that frees GL objects, so releaseAll
    // has to run while the GL context still exists.
    static ShaderManager manager;
    return manager;
}

std::optional<std::string> ShaderManager::readShaderSource(const std::string& path)
{
    auto text = readFileContents(path, MaxTextFileBytes);
    if (!text)
        Log::write("Cannot open shader source file ", path);
    return text;
}

void ShaderManager::loadShaders(LoadProblems* problems)
{
    loadShaders(DataPaths::Shaders, problems);
}

void ShaderManager::loadShaders(const std::string& directory, LoadProblems* problems)
{
    // Counted before anything can fail, so a load that stops at the count check below also raises
    // the number.
    ++loads_;
    if (problems)
        problems->clear(LoadProblems::Source::Shaders);
    const std::string shown = nativePath(directory);
    std::vector<std::string> vertexFiles;
    std::vector<std::string> fragmentFiles;
    // The directory is joined to the pattern and to each file name as it stands, so it must end
    // with its separator.
    listDirectory(directory + "*.vs", vertexFiles, true);
    listDirectory(directory + "*.fs", fragmentFiles, true);

    // Only the counts are compared here: a.vs and b.vs with a.fs and c.fs pass, and b is then
    // reported when b.fs cannot be read. On a mismatch nothing is built and programs from an
    // earlier load stay registered.
    if (vertexFiles.size() != fragmentFiles.size()) {
        Log::write("Error! Vertex and fragment shader counts do not match!");
        Log::write("    ", vertexFiles.size(), " vertex and ", fragmentFiles.size(), " fragment shaders");
        for (const auto& name : vertexFiles)
            std::cout << "   vertex shader filename: " << name << "\n";
        for (const auto& name : fragmentFiles)
            std::cout << "   fragment shader filename: " << name << "\n";
        std::cout.flush();
        if (problems)
            problems->add(LoadProblems::Source::Shaders,
                          shown + ": " + std::to_string(vertexFiles.size()) + " vertex and " +
                              std::to_string(fragmentFiles.size()) + " fragment shaders; every .vs needs its .fs");
        return;
    }

    Log::write("");
    Log::write("loadShaders()");
    Log::write("-------------");
    for (std::size_t i = 0; i < vertexFiles.size(); ++i) {
        const std::string& vertexFile = vertexFiles[i];
        // Drops the three characters of ".vs": "blur.vs" has 7, so the first 4 remain and the
        // program is registered as "blur".
        const std::string name = vertexFile.size() >= 3 ? vertexFile.substr(0, vertexFile.size() - 3) : std::string();
        Log::write("shader #", i, ": ", name);

        // Each vertex file goes with the fragment file of its own base name.
        const auto vertexText = readShaderSource(directory + vertexFile);
        const auto fragmentText = readShaderSource(directory + name + ".fs");
        // One unreadable half skips the pair, and an older program of that name stays in place.
        // When both are unreadable the problem names the vertex file.
        if (!vertexText || !fragmentText) {
            Log::write("can't load ", name, ", not compiled, will not work, sky will fall etc");
            if (problems)
                problems->add(LoadProblems::Source::Shaders, shown + (vertexText ? name + ".fs" : vertexFile) +
                                                                 ": cannot be read, " + name + " not built");
            continue;
        }

        auto shader = std::make_unique<Shader>();
        // Built in a new object, apart from the registered one. Errors do not stop the
        // registration: they are reported, and the program still takes its slot.
        shader->compile(name, vertexText->c_str(), fragmentText->c_str());
        reportLog(problems, shown + vertexFile, shader->vertexErrors());
        reportLog(problems, shown + name + ".fs", shader->fragmentErrors());
        reportLog(problems, shown + name + " (link)", shader->linkErrors());
        // A new name gets a null entry here, so a non-null slot means that an earlier load
        // registered this name.
        auto& slot = shaders_[name];
        if (slot) {
            // A program of the same name is replaced: free its GL objects, never leave it current.
            if (current_ == slot.get()) {
                // The old object is destroyed when the slot is overwritten, so current_ must not
                // go on pointing at it.
                current_ = nullptr;
                glUseProgramObjectARB(0);
            }
            // Must come before the move below, which destroys the object but would leave its GL
            // shaders and program behind.
            slot->release();
        }
        slot = std::move(shader);
    }
    Log::write("");
}

void ShaderManager::releaseAll()
{
    // Deleting the program in use would leave it alive in GL until something else is used.
    glUseProgramObjectARB(0);
    for (auto& [name, shader] : shaders_)
        shader->release();
    // The GL objects are gone by now; clearing the map destroys the Shader objects, so pointers
    // handed out by getShader end here.
    shaders_.clear();
    current_ = nullptr;
}

// The map keeps ownership. The pointer holds until a reload replaces that name or releaseAll runs,
// so look it up again after a reload.
Shader* ShaderManager::getShader(const std::string& name)
{
    const auto it = shaders_.find(name);
    if (it == shaders_.end()) {
        Log::write("Cannot find shader ", name, "!");
        return nullptr;
    }
    return it->second.get();
}

// An unknown name is logged by getShader and leaves the program bound before in use.
void ShaderManager::bindShader(const std::string& name)
{
    if (Shader* shader = getShader(name))
        shader->bind();
}

void ShaderManager::unbindShader()
{
    if (current_) {
        current_->clearBound();
        current_ = nullptr;
    } else {
        Log::write("trying to unbind a shader when none are bound!");
    }
    // Runs in both cases, so a program put in use without the manager's knowledge is dropped too.
    glUseProgramObjectARB(0);
}

void ShaderManager::dumpUnusedShaders()
{
    Log::write("");
    Log::write("ShaderManager::dumpUnusedShaders()");
    Log::write("-------------------");
    // The flag lives in the Shader object, so a reloaded program counts as unused until it is
    // bound again.
    for (const auto& [name, shader] : shaders_)
        if (!shader->isUsed())
            Log::write("  unused shader: ", name);
    Log::write("");
}

} // namespace democore

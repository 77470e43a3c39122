// ShaderManager: every GLSL program of the shaders directory, built from NAME.vs and NAME.fs
// pairs and registered under NAME; tracks the program bound last.
#pragma once

#include "resources/Shader.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace democore {

class LoadProblems;

class ShaderManager {
public:
    static ShaderManager& instance();

    // Nothing to set up; kept so start-up reads the same for every manager.
    void startUp() {}
    // Compiles and registers every pair of data\shaders\ (or of the given directory). Compile
    // and link errors also go to problems, when given, after its shader share is cleared.
    void loadShaders(LoadProblems* problems = nullptr);
    void loadShaders(const std::string& directory, LoadProblems* problems = nullptr);
    // Deletes every program and forgets them; no program is in use afterwards.
    void releaseAll();

    // Null and "Cannot find shader <name>!" for an unknown name.
    Shader* getShader(const std::string& name);
    void bindShader(const std::string& name);
    // Back to fixed-function rendering.
    void unbindShader();
    // Logs the programs nothing ever bound.
    void dumpUnusedShaders();

    Shader* current() const { return current_; }
    void setCurrent(Shader* shader) { current_ = shader; }
    // How many times the programs were loaded: every reload of developer mode passes here, so a
    // picture kept from before one is known to be stale.
    unsigned loads() const { return loads_; }
    const std::map<std::string, std::unique_ptr<Shader>>& shaders() const { return shaders_; }

    // The whole file as text; logs "Cannot open shader source file <path>" and answers nothing.
    static std::optional<std::string> readShaderSource(const std::string& path);

private:
    ShaderManager() = default;

    Shader* current_ = nullptr;
    unsigned loads_ = 0;
    std::map<std::string, std::unique_ptr<Shader>> shaders_;
};

} // namespace democore

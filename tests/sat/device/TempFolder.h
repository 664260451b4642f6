#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh folder under the system's temp folder, removed with everything in it
// when the object goes away.
class TempFolder {
  public:
    TempFolder() {
        std::random_device semente;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() / ("sat-device-" + std::to_string(semente()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempFolder() {
        std::error_code ignorado;
        std::filesystem::remove_all(path_, ignorado);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& nome) const { return (path_ / nome).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string LerArquivo(const std::filesystem::path& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

inline void GravarArquivo(const std::filesystem::path& arquivo, const std::string& conteudo) {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida << conteudo;
}

/*
 * Reads a whole file into a string, empty if it cannot be opened, and writes a string over a file,
 * both in binary mode so the bytes pass unchanged.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.h"

inline std::string LerArquivo(const std::filesystem::path& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

inline void GravarArquivo(const std::filesystem::path& arquivo, const std::string& conteudo) {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida << conteudo;
}

/*
 * Hands argv, minus the program name, and the standard streams to Executa.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/extrato/ExtratoTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    return extratotool::Executa(argumentos, std::cout, std::cerr);
}

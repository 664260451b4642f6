/*
 * Entry point of cfe-xml: turns argc and argv into strings with platform::Arguments and hands them
 * to Executa with the standard streams, returning its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/CommandLine.h"
#include "tools/cfe-xml/CfeXmlTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> argumentos = platform::Arguments(argc, argv);
    return cfexml::Executa(argumentos, std::cout, std::cerr);
}

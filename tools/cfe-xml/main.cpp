#include <iostream>
#include <string>
#include <vector>

#include "tools/cfe-xml/CfeXmlTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    return cfexml::Executa(argumentos, std::cout, std::cerr);
}

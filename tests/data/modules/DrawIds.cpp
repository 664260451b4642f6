// Helper of the two-process test: draws identifiers from a database's
// PEDIDO_ID generator through ProximoID and prints one per line.
// Usage: data_modules_draw_ids <database> <count>
#include <cstdlib>
#include <iostream>
#include <string>

#include "data/modules/LibraryDb.h"
#include "data/recordset/Contexto.h"
#include "data/ui/HeadlessUserInterface.h"
#include "tests/support/TestDatabase.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: data_modules_draw_ids <database> <count>\n";
        return 2;
    }
    try {
        db::Connection connection;
        connection.Open({argv[1], "SYSDBA", TestDatabase::ServerPassword()});
        ui::HeadlessUserInterface boxes;
        db::Contexto context(boxes);
        context.conexao = &connection;
        const int count = std::stoi(argv[2]);
        for (int i = 0; i < count; ++i) std::cout << db::ProximoID(context, "PEDIDO") << '\n';
        connection.Close();
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

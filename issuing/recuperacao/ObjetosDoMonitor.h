#pragma once
// The tables and indexes the monitor added to the suite's shared database. They are made by
// tools/db/schema.sql in a new database and by `monitor-db-create --atualizar` in one made before
// them; the monitor itself creates nothing at run time (a shop's database user may not be allowed
// to), it only checks at start-up that they are there.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace issuing {

struct ObjetoDoMonitor {
    enum class Tipo { Tabela, Indice };
    Tipo tipo;
    std::string_view nome;  // as the database's catalogue keeps it (upper case)
};

// In the order the upgrade makes them: an index after its table.
inline constexpr std::array<ObjetoDoMonitor, 4> kObjetosDoMonitor{{
    {ObjetoDoMonitor::Tipo::Tabela, "PEDIDO_SAT"},
    {ObjetoDoMonitor::Tipo::Indice, "IX_PEDIDO_SAT_ETAPA"},
    {ObjetoDoMonitor::Tipo::Tabela, "MONITOR_CAIXA"},
    {ObjetoDoMonitor::Tipo::Tabela, "MONITOR_CAIXA_DONO"},
}};

// The command that adds what is missing, for the messages that name it.
inline constexpr std::string_view kComandoAtualizacao = "monitor-db-create --atualizar";

// The names of kObjetosDoMonitor that the database lacks.
std::vector<std::string> ObjetosAusentes(db::Connection& conexao);

// Throws, naming what is missing and the command that adds it, when the database lacks any of
// them. `banco`: the database as the settings name it.
void ConfereObjetosDoMonitor(db::Connection& conexao, const std::string& banco);

}  // namespace issuing

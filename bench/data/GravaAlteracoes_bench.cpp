// The write path against the engine's floor, on one embedded database:
//   BM_InsertCommitFloor   one prepared INSERT of a sale header, own transaction per row;
//   BM_GravaAlteracoes     the same header appended to the PEDIDO record set (all
//                          its 100 fields declared) and saved through GravaAlteracoes.
// Both write the same columns with the same values; the ratio of their times
// is printed at the end.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/Attachment.h"
#include "data/recordset/DataSetProvider.h"
#include "data/recordset/GravaAlteracoes.h"
#include "data/recordset/LibraryState.h"
#include "data/recordset/SQLQuery.h"
#include "platform/core/DateTime.h"
#include "tests/support/TestDatabase.h"

namespace {

using T = db::TFieldType;

struct ColumnDef {
    const char* name;
    db::TFieldType type;
    int size;
    bool key;
};

// PEDIDO as its record set declares it, in order.
const ColumnDef kPedido[] = {
    {"ID", T::ftInteger, 0, true},
    {"PEDIDO_NUM", T::ftString, 10, false},
    {"IDCLIENTE", T::ftInteger, 0, false},
    {"ID_VENDEDOR", T::ftInteger, 0, false},
    {"DATA_PEDIDO", T::ftTimeStamp, 0, false},
    {"HORA_PEDIDO", T::ftTimeStamp, 0, false},
    {"DATA_ENTREGA", T::ftTimeStamp, 0, false},
    {"HORA_ENTREGA", T::ftTimeStamp, 0, false},
    {"ID_CLASSIFICACAO", T::ftInteger, 0, false},
    {"CONFIRMADA", T::ftFixedChar, 1, false},
    {"ENTREGUE", T::ftFixedChar, 1, false},
    {"VALOR", T::ftFloat, 0, false},
    {"DESCONTO", T::ftFloat, 0, false},
    {"ACRESCIMO", T::ftFloat, 0, false},
    {"OUTRAS_DESPESAS", T::ftFloat, 0, false},
    {"VALOR_TOTAL", T::ftFloat, 0, false},
    {"CANCELADO", T::ftFixedChar, 1, false},
    {"ID_FORMAPAG", T::ftInteger, 0, false},
    {"END_ENTREGA", T::ftString, 30, false},
    {"NUM_END_ENTREGA", T::ftString, 10, false},
    {"COMPL_END_ENTREGA", T::ftString, 20, false},
    {"BAIRRO_END_ENTREGA", T::ftString, 20, false},
    {"CID_END_ENTREGA", T::ftString, 20, false},
    {"UF_END_ENTREGA", T::ftFixedChar, 2, false},
    {"CEP_END_ENTREGA", T::ftString, 10, false},
    {"CLIENTE", T::ftString, 50, false},
    {"TIPODOC", T::ftInteger, 0, false},
    {"TIPO_PEDIDO", T::ftInteger, 0, false},
    {"VALOR_REAL", T::ftFloat, 0, false},
    {"MARGEM_VENDA", T::ftFloat, 0, false},
    {"VALOR_COMISSAO", T::ftFloat, 0, false},
    {"TOTAL_GERAL", T::ftFloat, 0, false},
    {"COO", T::ftInteger, 0, false},
    {"CCF", T::ftInteger, 0, false},
    {"GNF", T::ftInteger, 0, false},
    {"DAV", T::ftString, 1, false},
    {"CNPJCPF", T::ftString, 18, false},
    {"INSCEST", T::ftString, 18, false},
    {"VALOR_TROCO", T::ftFloat, 0, false},
    {"CAIXA", T::ftString, 3, false},
    {"IDEMPRESA", T::ftInteger, 0, false},
    {"DAV_IMPRESSO", T::ftInteger, 0, false},
    {"NATOP", T::ftString, 250, false},
    {"ALIQ_ICMS", T::ftFloat, 0, false},
    {"BASE_ICMS", T::ftFloat, 0, false},
    {"VALOR_ICMS", T::ftFloat, 0, false},
    {"ALIQ_ICMS_ST", T::ftFloat, 0, false},
    {"BASE_ICMS_ST", T::ftFloat, 0, false},
    {"VALOR_ICMS_ST", T::ftFloat, 0, false},
    {"VALOR_PIS", T::ftFloat, 0, false},
    {"VALOR_COFINS", T::ftFloat, 0, false},
    {"VALOR_IPI", T::ftFloat, 0, false},
    {"MD5REGISTRO", T::ftString, 32, false},
    {"NUMPV", T::ftString, 10, false},
    {"CER", T::ftInteger, 0, false},
    {"ID_MESA", T::ftInteger, 0, false},
    {"ABASTECIMENTO", T::ftFixedChar, 1, false},
    {"STATUS_ABASTEC", T::ftInteger, 0, false},
    {"NUMSERIEECF", T::ftString, 30, false},
    {"PLACA_VEIC", T::ftString, 7, false},
    {"ODOMETRO", T::ftString, 10, false},
    {"CHAVE_NFE", T::ftString, 100, false},
    {"STATUS_NFE", T::ftFixedChar, 3, false},
    {"PROTOCOLO_NFE", T::ftString, 100, false},
    {"RECIBO_NFE", T::ftString, 100, false},
    {"DEVOLUCAO", T::ftFixedChar, 1, false},
    {"NUMERO_DOC", T::ftString, 10, false},
    {"SINCRONIZADO", T::ftFixedChar, 1, false},
    {"IDUSUARIOCANC", T::ftInteger, 0, false},
    {"VALOR_CARGA_TRIB", T::ftFloat, 0, false},
    {"NUMDAV", T::ftString, 10, false},
    {"TIPO_FRETE", T::ftInteger, 0, false},
    {"VALOR_FRETE", T::ftFloat, 0, false},
    {"VALOR_SEGURO", T::ftFloat, 0, false},
    {"VALOR_OUTROS", T::ftFloat, 0, false},
    {"BASE_ISS", T::ftFloat, 0, false},
    {"VALOR_ISS", T::ftFloat, 0, false},
    {"BASE_PIS", T::ftFloat, 0, false},
    {"BASE_COFINS", T::ftFloat, 0, false},
    {"BASE_IPI", T::ftFloat, 0, false},
    {"IDPLANOCONTAS", T::ftInteger, 0, false},
    {"IDCENTROCUSTO", T::ftInteger, 0, false},
    {"NFE_TIPOEMISS", T::ftInteger, 0, false},
    {"NAUTORIZA_VIDALINK", T::ftString, 20, false},
    {"NUM_LOTE", T::ftString, 20, false},
    {"ARQUIVO_XML", T::ftString, 512, false},
    {"VAL_CARGA_FED", T::ftFloat, 0, false},
    {"VAL_CARGA_EST", T::ftFloat, 0, false},
    {"VAL_CARGA_MUN", T::ftFloat, 0, false},
    {"NOTAMANUAL", T::ftFixedChar, 1, false},
    {"COO_CONF_MESA", T::ftInteger, 0, false},
    {"MODELO", T::ftFixedChar, 3, false},
    {"DATA_AUTORIZA", T::ftTimeStamp, 0, false},
    {"HORA_AUTORIZA", T::ftTimeStamp, 0, false},
    {"OBSNFE_1", T::ftString, 150, false},
    {"OBSNFE_2", T::ftString, 150, false},
    {"OBSNFE_3", T::ftString, 150, false},
    {"OBSNFE_4", T::ftString, 150, false},
    {"CODIGOSEFAZ", T::ftInteger, 0, false},
    {"NUMEROSESSAO", T::ftInteger, 0, false},
};

// The columns a new sale header gets from the hand-off import and its rules.
const char* const kAssigned[] = {"ID",           "PEDIDO_NUM",    "IDCLIENTE",
                                 "ID_VENDEDOR",  "DATA_PEDIDO",   "HORA_PEDIDO",
                                 "DATA_ENTREGA", "HORA_ENTREGA",  "ID_CLASSIFICACAO",
                                 "CONFIRMADA",   "ENTREGUE",      "VALOR",
                                 "DESCONTO",     "ACRESCIMO",     "OUTRAS_DESPESAS",
                                 "VALOR_TOTAL",  "CANCELADO",     "ID_FORMAPAG",
                                 "CLIENTE",      "CNPJCPF",       "TIPODOC",
                                 "TIPO_PEDIDO",  "VALOR_REAL",    "MARGEM_VENDA",
                                 "COO",          "CCF",           "GNF",
                                 "DAV",          "VALOR_TROCO",   "CAIXA",
                                 "IDEMPRESA",    "DAV_IMPRESSO",  "NATOP",
                                 "BASE_ICMS",    "VALOR_ICMS",    "VALOR_PIS",
                                 "VALOR_COFINS", "MD5REGISTRO",   "CER",
                                 "ID_MESA",      "ABASTECIMENTO", "STATUS_ABASTEC",
                                 "DEVOLUCAO",    "SINCRONIZADO",  "VALOR_CARGA_TRIB",
                                 "TIPO_FRETE",   "NOTAMANUAL",    "MODELO"};

db::Value SampleValue(const ColumnDef& f, int id) {
    if (std::string(f.name) == "ID") return std::int64_t{id};
    switch (f.type) {
        case T::ftInteger:
            return std::int64_t{1};
        case T::ftFloat:
            return 12.5;
        case T::ftTimeStamp:
            return rtl::EncodeDateTime(2024, 3, 15, 10, 30, 0);
        default:
            return std::string(static_cast<std::size_t>(std::min(f.size, 8)), 'S');
    }
}

const ColumnDef& Column(const char* name) {
    for (const ColumnDef& f : kPedido) {
        if (std::string(f.name) == name) return f;
    }
    throw std::runtime_error(std::string("no field ") + name);
}

TestDatabase& Database() {
    static TestDatabase database;
    return database;
}

int NextId() {
    static int id = 0;
    return ++id;
}

void BM_InsertCommitFloor(benchmark::State& state) {
    db::Attachment attachment = db::Attachment::Open({Database().Path(), "SYSDBA", "masterkey"});
    std::string columns, marks;
    for (const char* name : kAssigned) {
        columns += (columns.empty() ? "" : ",") + std::string(name);
        marks += marks.empty() ? "?" : ",?";
    }
    db::Transaction prepare = attachment.StartTransaction();
    db::Statement insert =
        attachment.Prepare(prepare, "INSERT INTO PEDIDO (" + columns + ") VALUES (" + marks + ")");
    prepare.Commit();
    std::vector<const ColumnDef*> definitions;
    for (const char* name : kAssigned) definitions.push_back(&Column(name));
    std::vector<db::Value> values;
    for (auto _ : state) {
        int id = NextId();
        values.clear();
        for (const ColumnDef* column : definitions) values.push_back(SampleValue(*column, id));
        db::Transaction t = attachment.StartTransaction();
        insert.SetParams(values);
        insert.Execute(t);
        t.Commit();
    }
}
BENCHMARK(BM_InsertCommitFloor)->Unit(benchmark::kMicrosecond);

void BM_GravaAlteracoes(benchmark::State& state) {
    db::Connection connection;
    connection.Open({Database().Path(), "SYSDBA", "masterkey"});
    db::gConexao = &connection;
    db::TSQLQuery QryPedidos(&connection);
    db::TDataSetProvider DspPedidos(QryPedidos, "DspPedidos");
    DspPedidos.OnGetTableName = [] { return std::string("PEDIDO"); };
    db::TClientDataSet CdsPedidos("CdsPedidos");
    CdsPedidos.SetProvider(&DspPedidos);
    for (const ColumnDef& f : kPedido)
        CdsPedidos.AddField(f.name, f.type, f.size, f.key ? db::kKeyField : db::kWrittenField);
    QryPedidos.SetSQL({"select * from pedido", "where pedido.id = :pID"});
    CdsPedidos.FetchParams();
    CdsPedidos.ParamByName("pID").SetAsInteger(0);
    CdsPedidos.Open();
    std::vector<db::TField*> assigned;
    std::vector<const ColumnDef*> columns;
    for (const char* name : kAssigned) {
        assigned.push_back(&CdsPedidos.FieldByName(name));
        columns.push_back(&Column(name));
    }
    bool ok = true;
    for (auto _ : state) {
        int id = NextId();
        CdsPedidos.Append();
        for (std::size_t i = 0; i < assigned.size(); ++i) assigned[i]->SetValue(SampleValue(*columns[i], id));
        ok = db::GravaAlteracoes(CdsPedidos) && ok;
        CdsPedidos.EmptyDataSet();  // one sale at a time, as the import works
    }
    if (!ok) state.SkipWithError("a save failed");
    db::gConexao = nullptr;
}
BENCHMARK(BM_GravaAlteracoes)->Unit(benchmark::kMicrosecond);

// Prints the layer's time over the floor's after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto floor = times_.find("BM_InsertCommitFloor");
        auto layer = times_.find("BM_GravaAlteracoes");
        if (floor != times_.end() && layer != times_.end() && floor->second > 0) {
            std::cout << "GravaAlteracoes / floor = " << layer->second / floor->second << "\n";
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

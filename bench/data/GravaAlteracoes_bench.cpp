// The write path against its floor, on embedded databases of the real schema, all in one run:
//   BM_InsertCommitFloor   the floor: one prepared INSERT of a sale header and its own transaction
//                          per row, straight through the Firebird OO API (nothing of the project's);
//   BM_GravaAlteracoes     the same header appended to the PEDIDO record set (all its 100 fields
//                          declared) and saved through GravaAlteracoes.
// Each runs with forced writes off (forced_writes:0, as the test databases) and on (forced_writes:1,
// the shop's setting: every commit waits for the disk). Both write the same columns with the same
// values; each warms up untimed and checks its rows reached the table. The end of the run prints the
// medians (or single figures), the ratio layer/floor for each setting, and which cost dominates.
#include <benchmark/benchmark.h>

#include <firebird/Interface.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchCheck.h"
#include "bench/support/Medianas.h"
#include "data/firebird/Attachment.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/DataSetProvider.h"
#include "data/recordset/GravaAlteracoes.h"
#include "data/recordset/SQLQuery.h"
#include "data/ui/ScriptedUserInterface.h"
#include "platform/core/DateTime.h"
#include "tests/support/TestDatabase.h"

namespace {

using T = db::TFieldType;

// One field of the PEDIDO record set: its name, its declared type, a size that only text types use
// (it caps the sample text length) and whether it is the key; ID is the only entry in kPedido with
// key set.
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

// Gives both benchmarks the same value for a column: ID gets the row's identifier, integers 1,
// floats 12.5, time stamps 2024-03-15 10:30:00, and every other type a run of 'S' of min(size, 8)
// characters, so CNPJCPF (18) gets "SSSSSSSS" and DAV (1) gets "S", just as BareInsert::Fill
// writes them.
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

// Linear search of kPedido by exact name; a name not declared there throws, so every entry of
// kAssigned must also appear in kPedido or both benchmarks fail while setting up.
const ColumnDef& Column(const char* name) {
    for (const ColumnDef& f : kPedido) {
        if (std::string(f.name) == name) return f;
    }
    throw std::runtime_error(std::string("no field ") + name);
}

// Rows each benchmark writes untimed before its loop; they still count in the final row check.
constexpr int kWarmUp = 5;

// Indexed by the forced-writes argument (0 or 1), both to pick the database and to label the
// results.
const char* const kDatabases[] = {"forced writes off", "forced writes on"};

// Turns forced writes on or off in the database header, as "gfix -write sync|async" does: an
// attachment with isc_dpb_force_write.
void SetForcedWrites(const std::string& path, bool on) {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IXpbBuilder* dpb =
        master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&status, isc_dpb_password, TestDatabase::ServerPassword().c_str());
    // The attachment exists only to carry this DPB item; the engine records the setting in the
    // database header, so it is detached straight away.
    dpb->insertInt(&status, isc_dpb_force_write, on ? 1 : 0);
    Firebird::IProvider* provider = master->getDispatcher();
    Firebird::IAttachment* attachment = provider->attachDatabase(
        &status, path.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    attachment->detach(&status);
    provider->release();
    dpb->dispose();
    status.dispose();
}

// One integer read through a separate attachment of the project's wrapper.
std::int64_t ScalarInt(const std::string& path, const std::string& sql,
                       const std::vector<db::Value>& params) {
    // Opens its own attachment and transaction through the project's wrapper, apart from whatever
    // connection the benchmark holds, and commits after reading one value.
    auto attachment = db::Attachment::Open({path, "SYSDBA", TestDatabase::ServerPassword()});
    auto transaction = attachment.StartTransaction();
    auto statement = attachment.Prepare(transaction, sql);
    statement.SetParams(params);
    auto rows = statement.Open(transaction);
    // An empty result stops the run rather than reading a value that is not there.
    BenchCheck(rows.Next(), "a row from: " + sql);
    const std::int64_t value = db::ValueToInt(rows.Get(0));
    rows.Close();
    transaction.Commit();
    return value;
}

// Two fresh databases, one per forced-writes setting, made once for the run; the setting is read
// back from the engine before anything is measured.
TestDatabase& Database(int forcedWrites) {
    // Function-local statics: both databases are created on the first call and the lambda runs
    // exactly once, so forced writes are switched on and both settings checked before the first
    // measurement; the index must be 0 or 1.
    static TestDatabase databases[2];
    static bool set = [] {
        // Only the second database is changed; the first keeps the setting it was created with,
        // which the check below requires to read 0.
        SetForcedWrites(databases[1].Path(), true);
        for (int fw : {0, 1}) {
            BenchCheck(
                ScalarInt(databases[fw].Path(), "SELECT MON$FORCED_WRITES FROM MON$DATABASE", {}) == fw,
                std::string("the database has ") + kDatabases[fw]);
        }
        return true;
    }();
    (void)set;
    return databases[forcedWrites];
}

// One counter for both benchmarks and both databases, starting at 1, so no two rows written in the
// run share an ID even when the framework calls a benchmark function several times.
int NextId() {
    static int id = 0;
    return ++id;
}

// Rows with identifiers in [first, last] that reached PEDIDO, read through a separate attachment.
int RowsBetween(int forcedWrites, int first, int last) {
    // Counts rows with IDs first..last inclusive; callers compare it to last - first + 1 to prove
    // that every row they inserted was committed.
    return static_cast<int>(ScalarInt(Database(forcedWrites).Path(),
                                      "SELECT COUNT(*) FROM PEDIDO WHERE ID BETWEEN ? AND ?",
                                      {db::Value{std::int64_t{first}}, db::Value{std::int64_t{last}}}));
}

// The Firebird OO API with nothing between: an attachment and one prepared INSERT whose message
// carries the sale header's values (integers, doubles, time stamps, texts as the engine declares).
class BareInsert {
  public:
    // Attaches, prepares the INSERT and fills a complete message once, so that each later
    // InsertCommit only rewrites the ID and executes.
    explicit BareInsert(const std::string& path)
        : master_(Firebird::fb_get_master_interface()), status_(master_->getStatus()) {
        util_ = master_->getUtilInterface();
        provider_ = master_->getDispatcher();
        Firebird::IXpbBuilder* dpb = util_->getXpbBuilder(&status_, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status_, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status_, isc_dpb_password, TestDatabase::ServerPassword().c_str());
        // Declares the connection character set so the engine handles the text parameters as UTF8.
        dpb->insertString(&status_, isc_dpb_lc_ctype, "UTF8");
        attachment_ = provider_->attachDatabase(&status_, path.c_str(), dpb->getBufferLength(&status_),
                                                dpb->getBuffer(&status_));
        dpb->dispose();

        // Joins the kAssigned names in order, e.g. "ID,PEDIDO_NUM,IDCLIENTE,..." with "?,?,?,...";
        // the parameter order therefore follows kAssigned, which Fill and InsertCommit both rely
        // on.
        std::string columns, marks;
        for (const char* name : kAssigned) {
            columns += (columns.empty() ? "" : ",") + std::string(name);
            marks += marks.empty() ? "?" : ",?";
        }
        const std::string sql = "INSERT INTO PEDIDO (" + columns + ") VALUES (" + marks + ")";
        // The prepare needs a transaction; the prepared statement stays usable after this one
        // commits, and each insert later runs in its own transaction.
        Firebird::ITransaction* prepare = attachment_->startTransaction(&status_, 0, nullptr);
        // The 3 is the SQL dialect; the flags argument is 0.
        statement_ = attachment_->prepare(&status_, prepare, 0, sql.c_str(), 3, 0);
        prepare->commit(&status_);

        // The message: each value in the type the engine declared for its column; texts as VARCHAR.
        Firebird::IMessageMetadata* declared = statement_->getInputMetadata(&status_);
        Firebird::IMetadataBuilder* builder = declared->getBuilder(&status_);
        const unsigned count = declared->getCount(&status_);
        for (unsigned i = 0; i < count; ++i) {
            // The low bit of a Firebird SQL type only marks the column as nullable, so it is
            // cleared before comparing.
            const unsigned type = declared->getType(&status_, i) & ~1u;
            // CHAR parameters are switched to VARCHAR so a short text can be sent with its own
            // length instead of padded to the column's full width.
            if (type == SQL_TEXT) builder->setType(&status_, i, SQL_VARYING);
        }
        metadata_ = builder->getMetadata(&status_);
        builder->release();
        declared->release();
        // A zero-filled buffer of the message's full length; Fill then writes each value and its
        // null indicator at the offsets the metadata reports.
        message_.assign(metadata_->getMessageLength(&status_), 0);
        // Parameter i is column kAssigned[i] because the INSERT listed the columns in that order.
        for (unsigned i = 0; i < count; ++i) Fill(i, Column(kAssigned[i]));
    }

    ~BareInsert() {
        // Errors during release are swallowed so the destructor never throws; the provider and
        // status are released either way.
        try {
            metadata_->release();
            statement_->free(&status_);
            attachment_->detach(&status_);
        } catch (const Firebird::FbException&) {
        }
        provider_->release();
        status_.dispose();
    }

    // The class holds raw interface pointers that its destructor releases, so a copy would release
    // them twice.
    BareInsert(const BareInsert&) = delete;
    BareInsert& operator=(const BareInsert&) = delete;

    // One row, its own transaction, committed.
    void InsertCommit(int id) {
        // ID is the first parameter, offset 0, written as a 32-bit integer; every other slot keeps
        // the value Fill gave it in the constructor.
        std::memcpy(message_.data() + metadata_->getOffset(&status_, 0), &id, sizeof id);
        // No transaction parameters, so each row gets the engine's default transaction and pays
        // its own commit.
        Firebird::ITransaction* transaction = attachment_->startTransaction(&status_, 0, nullptr);
        statement_->execute(&status_, transaction, metadata_, message_.data(), nullptr, nullptr);
        transaction->commit(&status_);
    }

  private:
    // Writes the sample for parameter i in the type the engine declared, matching SampleValue:
    // integers 1, numbers 12.5, 2024-03-15 10:30:00, texts of 'S'.
    void Fill(unsigned i, const ColumnDef& column) {
        unsigned char* at = message_.data() + metadata_->getOffset(&status_, i);
        const std::int16_t notNull = 0;
        // A null indicator of 0 marks the parameter as not null.
        std::memcpy(message_.data() + metadata_->getNullOffset(&status_, i), &notNull, sizeof notNull);
        switch (metadata_->getType(&status_, i) & ~1u) {
            case SQL_LONG: {
                const std::int32_t v = 1;
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_SHORT: {
                const std::int16_t v = 1;
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_INT64: {  // NUMERIC(p, s) held as an integer scaled by 10^-s
                std::int64_t v = 125;
                // Turns 12.5 into the stored integer for the declared scale: scale -1 leaves 125,
                // scale -2 gives 1250 (12.50), scale -4 gives 125000 (12.5000).
                for (int s = metadata_->getScale(&status_, i); s < -1; ++s) v *= 10;
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_DOUBLE: {
                const double v = 12.5;
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_FLOAT: {
                const float v = 12.5F;
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE v = util_->encodeDate(2024, 3, 15);
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME v = util_->encodeTime(10, 30, 0, 0);
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP v{util_->encodeDate(2024, 3, 15), util_->encodeTime(10, 30, 0, 0)};
                std::memcpy(at, &v, sizeof v);
                break;
            }
            // A VARCHAR value is a 16-bit length followed by the bytes; min(size, 8) keeps the
            // text within the column, e.g. 2 for UF_END_ENTREGA.
            case SQL_VARYING: {
                const std::string text(static_cast<std::size_t>(std::min(column.size, 8)), 'S');
                const auto length = static_cast<std::uint16_t>(text.size());
                std::memcpy(at, &length, sizeof length);
                std::memcpy(at + sizeof length, text.data(), text.size());
                break;
            }
            default:
                // Any declared type not handled above stops the run instead of sending an unset
                // value.
                BenchCheck(false, std::string("no floor value for the type of ") + column.name);
        }
    }

    // The status wrapper throws on any failed call, so the constructor and InsertCommit have no
    // error checks of their own.
    Firebird::IMaster* master_;
    Firebird::ThrowStatusWrapper status_;
    Firebird::IUtil* util_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
    Firebird::IAttachment* attachment_ = nullptr;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* metadata_ = nullptr;
    std::vector<unsigned char> message_;
};

void BM_InsertCommitFloor(benchmark::State& state) {
    const int fw = static_cast<int>(state.range(0));
    BareInsert insert(Database(fw).Path());
    // The first ID is kept so the closing count covers warm-up and timed rows: with first = 11,
    // warm-up writes 11..15 and the loop continues from 16.
    const int first = NextId();
    insert.InsertCommit(first);
    for (int i = 1; i < kWarmUp; ++i) insert.InsertCommit(NextId());
    // Starts at the last warm-up ID so the count check holds even if the timed loop runs no
    // iteration.
    int last = first + kWarmUp - 1;
    for (auto _ : state) {
        last = NextId();
        insert.InsertCommit(last);
    }
    // Read through a separate attachment after the timing, so the check costs nothing inside the
    // measured loop.
    BenchCheck(RowsBetween(fw, first, last) == last - first + 1, "every floor row reached PEDIDO");
    state.SetLabel(kDatabases[fw]);
}
// The ArgName makes the result names end in "/forced_writes:0" or ":1", the keys RatioReporter
// looks up.
BENCHMARK(BM_InsertCommitFloor)->ArgName("forced_writes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Declares the record set field by field as the application does, opens it empty, then for each
// row appends a sale header, assigns the kAssigned columns and saves it through GravaAlteracoes,
// one sale at a time.
void BM_GravaAlteracoes(benchmark::State& state) {
    const int fw = static_cast<int>(state.range(0));
    db::Connection connection;
    connection.Open({Database(fw).Path(), "SYSDBA", TestDatabase::ServerPassword()});
    ui::ScriptedUserInterface caixas;
    db::Contexto ctx(caixas);
    ctx.conexao = &connection;
    db::TSQLQuery QryPedidos(&connection);
    db::TDataSetProvider DspPedidos(QryPedidos, "DspPedidos");
    // The provider's table name is PEDIDO, the table GravaAlteracoes writes the appended rows to.
    DspPedidos.OnGetTableName = [] { return std::string("PEDIDO"); };
    db::TClientDataSet CdsPedidos("CdsPedidos");
    CdsPedidos.SetProvider(&DspPedidos);
    // All kPedido fields are declared, ID as the key field and the others as written fields,
    // though each row only assigns the kAssigned subset.
    for (const ColumnDef& f : kPedido)
        CdsPedidos.AddField(f.name, f.type, f.size, f.key ? db::kKeyField : db::kWrittenField);
    QryPedidos.SetSQL({"select * from pedido", "where pedido.id = :pID"});
    CdsPedidos.FetchParams();
    // IDs from NextId start at 1, so opening with 0 matches none of this run's rows and the record
    // set starts with no rows.
    CdsPedidos.ParamByName("pID").SetAsInteger(0);
    CdsPedidos.Open();
    // Field pointers and column definitions are looked up once here so name searches stay out of
    // the timed saves.
    std::vector<db::TField*> assigned;
    std::vector<const ColumnDef*> columns;
    for (const char* name : kAssigned) {
        assigned.push_back(&CdsPedidos.FieldByName(name));
        columns.push_back(&Column(name));
    }
    bool ok = true;
    const auto save = [&](int id) {
        CdsPedidos.Append();
        for (std::size_t i = 0; i < assigned.size(); ++i) assigned[i]->SetValue(SampleValue(*columns[i], id));
        // GravaAlteracoes is called before ok is tested, so every save runs even after a failure,
        // and one failure leaves ok false.
        ok = db::GravaAlteracoes(ctx, CdsPedidos) && ok;
        CdsPedidos.EmptyDataSet();  // one sale at a time, as the import works
    };
    const int first = NextId();
    save(first);
    for (int i = 1; i < kWarmUp; ++i) save(NextId());
    // Same ID bookkeeping as the floor: warm-up rows first..first+4, then each timed save, all
    // checked at the end.
    int last = first + kWarmUp - 1;
    for (auto _ : state) {
        last = NextId();
        save(last);
    }
    BenchCheck(ok, "every GravaAlteracoes succeeded");
    BenchCheck(RowsBetween(fw, first, last) == last - first + 1, "every saved row reached PEDIDO");
    state.SetLabel(kDatabases[fw]);
}
BENCHMARK(BM_GravaAlteracoes)->ArgName("forced_writes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// After the medians: real and CPU time per save of the four, the ratio
// layer/floor for each setting, and which costs a save more: the layer's own work (its CPU time over
// the floor's, which a busy machine does not inflate) or the wait for the disk (the floor's real
// time with forced writes on over its real time with them off).
class RatioReporter : public ReporterDeMedianas {
  public:
    // The base Finalize runs first, so the ratios come after its figures; each benchmark's median
    // real and CPU time is then read back by name.
    void Finalize() override {
        ReporterDeMedianas::Finalize();
        const std::map<std::string, Figura> medians = Medianas();
        std::size_t repetitions = 0;
        // If any benchmark ran more than once the figures are medians, otherwise single runs, and
        // the heading says which.
        for (const auto& entry : medians) repetitions = std::max(repetitions, entry.second.repeticoes);
        std::map<std::string, double> real, cpu;
        for (const auto& [name, figure] : medians) {
            real[name] = figure.real;
            cpu[name] = figure.cpu;
        }
        // A name that did not run, for example filtered out on the command line, reads as 0.0
        // rather than failing the lookup.
        const auto at = [](const std::map<std::string, double>& times, const char* name, int fw) {
            const auto it = times.find(std::string(name) + "/forced_writes:" + std::to_string(fw));
            return it == times.end() ? 0.0 : it->second;
        };
        const char* const kFloor = "BM_InsertCommitFloor";
        const char* const kLayer = "BM_GravaAlteracoes";
        std::ostream& out = GetOutputStream();
        out << std::fixed << std::setprecision(1) << "\nper save, us ("
            << (repetitions > 1 ? "medians" : "single runs") << "), real / CPU:\n";
        for (int fw : {0, 1}) {
            const double floorReal = at(real, kFloor, fw), layerReal = at(real, kLayer, fw);
            const double floorCpu = at(cpu, kFloor, fw), layerCpu = at(cpu, kLayer, fw);
            out << "  " << kDatabases[fw] << ": floor " << floorReal << " / " << floorCpu
                << ", GravaAlteracoes " << layerReal << " / " << layerCpu;
            // A ratio is printed only when both floor figures are positive, so a missing floor
            // never divides by zero.
            if (floorReal > 0 && floorCpu > 0) {
                out << std::setprecision(2) << ", ratio " << layerReal / floorReal << " / "
                    << layerCpu / floorCpu << std::setprecision(1);
            }
            out << "\n";
        }
        // The layer's cost is its CPU time above the floor's, taken with forced writes off, e.g.
        // 450 - 50 = 400 us.
        const double layerCost = at(cpu, kLayer, 0) - at(cpu, kFloor, 0);
        // The disk's cost is the floor's real time with forced writes on minus off, e.g. 2000 -
        // 300 = 1700 us, which beats the layer's 400 in the example.
        const double diskCost = at(real, kFloor, 1) - at(real, kFloor, 0);
        // The verdict is printed only when the floor ran with forced writes on.
        if (at(real, kFloor, 1) > 0) {
            out << "  the layer's own work " << layerCost << " us CPU, the wait for the disk " << diskCost
                << " us: " << (diskCost > layerCost ? "the disk wait dominates" : "the layer dominates")
                << "\n";
        }
    }
};

}  // namespace

// The reporter is passed to RodaBenchmarks, so its Finalize prints the ratios after the results.
int main(int argc, char** argv) {
    RatioReporter reporter;
    return RodaBenchmarks(argc, argv, reporter);
}

/*
 * Keeps the per-sale stage rows of PEDIDO_SAT and the queries that read them. Most stage writes go
 * through GravaEtapa or ApagaEtapa, which first read the current stage with EtapaDoPedido and
 * check the pair against the static transition table through Confere, so a forbidden move throws
 * before any statement runs. EmTransacao lets each writer join a transaction the caller already
 * opened, or open and confirm its own; this is how MarcaRecusada and the removal helpers put a
 * header update or deletes in the same transaction as the stage change. The read functions turn
 * result rows into plain structs, mapping an empty stage text to 0 and splitting stored messages
 * with SeparaCodigo.
 */
#include "issuing/recuperacao/EtapaEnvio.h"

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "data/firebird/TransactionDesc.h"
#include "data/recordset/Connection.h"
#include "data/recordset/TransacaoAberta.h"

namespace issuing {

namespace {

// MENSAGEM is stored with at most this many bytes; Corta cuts longer texts down to it.
constexpr std::size_t kTamanhoMensagem = 250;

// Cut at a character boundary, so the text stays valid UTF-8 for the column.
std::string Corta(const std::string& texto) {
    if (texto.size() <= kTamanhoMensagem) return texto;
    // If the byte at the cut is a UTF-8 continuation byte (top bits 10), step back to the start of
    // its character and cut before it. With a two-byte character at bytes 249 and 250, texto[250]
    // is a continuation byte, so fim becomes 249, the lead byte stops the loop, and 249 bytes are
    // kept: the result can be shorter than 250.
    std::size_t fim = kTamanhoMensagem;
    while (fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) --fim;
    return texto.substr(0, fim);
}

// `passos` in one transaction: the caller's when it has one, else one of their own.
void EmTransacao(db::Connection& conexao, const std::function<void()>& passos) {
    // Nested use joins the open transaction without confirming it, so a throw from passos reaches
    // the caller, whose transaction decides what is kept. MarcaSemSessao relies on this when
    // GravaEtapa runs inside it.
    if (conexao.InTransaction()) {
        passos();
        return;
    }
    const db::TTransactionDesc descricao{};
    conexao.StartTransaction(descricao);
    db::TransacaoAberta transacao(conexao, descricao);
    passos();
    // Reached only when passos returns; a throw skips the confirmation and leaves the open
    // transaction to TransacaoAberta.
    transacao.Confirma();
}

// Reads the current stage and throws ETransicaoProibida before the caller writes anything, so a
// refused change leaves the row untouched.
void Confere(db::Connection& conexao, int idPedido, char para) {
    const char de = EtapaDoPedido(conexao, idPedido);
    if (!TransicaoPermitida(de, para)) throw ETransicaoProibida(idPedido, de, para);
}

// Renders kSemEtapa as "nenhuma" in the error text, and any other stage as its single letter.
std::string NomeDaEtapa(char etapa) {
    return etapa == kSemEtapa ? std::string("nenhuma") : std::string(1, etapa);
}

// Its shown callers run it inside EmTransacao, so the four deletes commit together. The stage
// check comes before every delete, so a sale in a stage that may not lose its row (E or R, for
// instance) throws with nothing removed. Child rows go before the header.
void ApagaPedido(db::Connection& conexao, int id) {
    // A sale without a stage row (refused before the rows were kept) is removed as it is.
    if (EtapaDoPedido(conexao, id) != kSemEtapa) Confere(conexao, id, kSemEtapa);
    const std::vector<db::Value> chave{std::int64_t{id}};
    conexao.Execute("delete from pedido_formapag where idpedido = ?", chave);
    conexao.Execute("delete from pedido_itens where idpedido = ?", chave);
    conexao.Execute("delete from pedido where id = ?", chave);
    conexao.Execute("delete from pedido_sat where idpedido = ?", chave);
}

// Builds one placeholder per id and appends the ids to valores in the same order: ids {7, 9} give
// "?, ?" and valores {7, 9}.
std::string Lista(const std::vector<int>& ids, std::vector<db::Value>& valores) {
    std::string lista;
    for (int id : ids) {
        lista += lista.empty() ? "?" : ", ?";
        valores.emplace_back(std::int64_t{id});
    }
    return lista;
}

// Clears the session only on a header without a key (null or empty), so a recorded sale keeps the
// session it was issued under. The stage change runs in the same transaction, and a refused
// transition throws before that transaction is confirmed.
void MarcaSemSessao(db::Connection& conexao, int idPedido, EtapaEnvio etapa, const std::string& mensagem) {
    EmTransacao(conexao, [&] {
        conexao.Execute(
            "update pedido set numerosessao = null where id = ? and (chave_nfe is null or chave_nfe = '')",
            {std::int64_t{idPedido}});
        GravaEtapa(conexao, idPedido, etapa, mensagem);
    });
}

}  // namespace

// Built once, on the first call, as a function-local static. TransicaoPermitida scans its entries
// in order, and any pair absent here is forbidden, including a move from a stage to itself.
const std::vector<Transicao>& TabelaDeTransicoes() {
    static const std::vector<Transicao> tabela{
        {kSemEtapa, 'I', "a importação começa a gravar o pedido"},
        {'I', 'N', "o arquivo inteiro foi gravado"},
        {'I', kSemEtapa, "a importação falhou ou foi interrompida: o pedido é removido"},
        {'N', 'E', "a sessão foi gravada e o pedido vai ao SAT"},
        {'N', 'C', "recusado antes do SAT: não pôde ser montado ou conferido"},
        {'N', kSemEtapa, "o cabeçalho do pedido não existe mais"},
        {'E', 'R', "autorizado: o extrato vai à impressora"},
        {'E', 'N', "o SAT não o autorizou ou pediu nova tentativa"},
        {'E', 'C', "recusado pelo SAT pelo conteúdo"},
        {'E', kSemEtapa, "a recuperação achou a chave já registrada"},
        {'R', 'K', "o banco recusou a chave ou a resposta; o retorno foi gravado"},
        {'R', kSemEtapa, "chave, resposta e arquivo de retorno gravados"},
        {'K', kSemEtapa, "a recuperação registrou a chave e a resposta"},
        {kSemEtapa, 'V', "emitido e registrado, mas a cópia em SAT/CFeVenda falhou"},
        {'V', kSemEtapa, "a recuperação guardou a cópia"},
        {'C', 'N', "o técnico o reenviou (--reenviar)"},
        {'C', kSemEtapa, "o arquivo corrigido o substituiu: o pedido é removido"},
    };
    return tabela;
}

bool TransicaoPermitida(char de, char para) {
    for (const Transicao& t : TabelaDeTransicoes())
        if (t.de == de && t.para == para) return true;
    return false;
}

ETransicaoProibida::ETransicaoProibida(int idPedido, char de, char para)
    : std::logic_error("Mudança de etapa não permitida no pedido " + std::to_string(idPedido) + ": de " +
                       NomeDaEtapa(de) + " para " + NomeDaEtapa(para) +
                       ". É uma falha do monitor: nada foi alterado; informe o suporte com este texto.") {}

// Reads the first row only; no row, or an etapa value whose text is empty, both give kSemEtapa.
char EtapaDoPedido(db::Connection& conexao, int idPedido) {
    const db::RowSet linhas =
        conexao.Select("select etapa from pedido_sat where idpedido = ?", {std::int64_t{idPedido}});
    if (linhas.rows.empty()) return kSemEtapa;
    const std::string etapa = db::ValueToText(linhas.rows[0][0]);
    return etapa.empty() ? kSemEtapa : etapa[0];
}

void GravaEtapa(db::Connection& conexao, int idPedido, EtapaEnvio etapa, const std::string& mensagem) {
    EmTransacao(conexao, [&] {
        Confere(conexao, idPedido, static_cast<char>(etapa));
        // The update or insert matching (idpedido) adds the row when the sale has none and
        // otherwise rewrites it, so a sale keeps a single stage row. An empty message is written
        // as the empty db::Value, a long one is cut by Corta, and data_hora takes the server's
        // time.
        conexao.Execute(
            "update or insert into pedido_sat (idpedido, etapa, mensagem, data_hora) "
            "values (?, ?, ?, current_timestamp) matching (idpedido)",
            {std::int64_t{idPedido}, std::string(1, static_cast<char>(etapa)),
             mensagem.empty() ? db::Value{} : db::Value{Corta(mensagem)}});
    });
}

void ApagaEtapa(db::Connection& conexao, int idPedido) {
    EmTransacao(conexao, [&] {
        // With no row there is nothing to check or delete, so a second call on the same sale just
        // returns.
        if (EtapaDoPedido(conexao, idPedido) == kSemEtapa) return;
        Confere(conexao, idPedido, kSemEtapa);
        conexao.Execute("delete from pedido_sat where idpedido = ?", {std::int64_t{idPedido}});
    });
}

void ConcluiSeRegistrado(db::Connection& conexao, int idPedido) {
    EmTransacao(conexao, [&] {
        // A key that is an empty string counts as missing, as it does in the other queries of this
        // file.
        const db::RowSet chave =
            conexao.Select("select 1 from pedido where id = ? and chave_nfe is not null and chave_nfe <> ''",
                           {std::int64_t{idPedido}});
        if (!chave.rows.empty()) ApagaEtapa(conexao, idPedido);
    });
}

std::string DonoDaImportacao(const std::string& caixa, std::int64_t idEmpresa) {
    // For caixa "3" and empresa 1 this gives "caixa 3 empresa 1". ImportacoesInterrompidas matches
    // MENSAGEM against the same text, so both must build it alike.
    return "caixa " + caixa + " empresa " + std::to_string(idEmpresa);
}

void ConcluiImportacao(db::Connection& conexao, const std::vector<int>& idsPedidos) {
    if (idsPedidos.empty()) return;
    std::vector<db::Value> valores;
    const std::string lista = Lista(idsPedidos, valores);
    // Only rows still in 'I' move; an id whose row is gone or in another stage is left as it is.
    // All rows change in this single statement, with no per-sale read.
    conexao.Execute(
        "update pedido_sat set etapa = 'N', mensagem = null, data_hora = current_timestamp "
        "where etapa = 'I' and idpedido in (" +
            lista + ")",
        valores);
}

void ApagaPedidos(db::Connection& conexao, const std::vector<int>& idsPedidos) {
    if (idsPedidos.empty()) return;
    // One transaction covers the whole list. An id whose stage may not be removed throws out of
    // the loop before the transaction is confirmed, so none of the list's deletes is confirmed.
    EmTransacao(conexao, [&] {
        for (int id : idsPedidos) ApagaPedido(conexao, id);
    });
}

void ConcluiSubstituicao(db::Connection& conexao, const std::vector<int>& idsPedidos,
                         const std::vector<int>& substituidos) {
    // Without sales to replace, no transaction is opened here; ConcluiImportacao's single
    // statement is enough.
    if (substituidos.empty()) {
        ConcluiImportacao(conexao, idsPedidos);
        return;
    }
    EmTransacao(conexao, [&] {
        for (int id : substituidos) {
            // Checked again inside the transaction: a key or a send that came
            // meanwhile keeps the old sale, and the new one is not stored.
            const db::RowSet atual = conexao.Select(
                "select 1 from pedido p where p.id = ? and (p.chave_nfe is null or p.chave_nfe = '') and "
                "not exists (select 1 from pedido_sat s where s.idpedido = p.id and s.etapa <> 'C')",
                {std::int64_t{id}});
            // The throw leaves the loop before ConcluiImportacao, so this call confirms neither
            // the earlier removals nor the new sales' move to 'N'.
            if (atual.rows.empty())
                throw std::runtime_error("o pedido " + std::to_string(id) +
                                         " a substituir foi enviado ao SAT enquanto o arquivo era importado");
            ApagaPedido(conexao, id);
        }
        ConcluiImportacao(conexao, idsPedidos);
    });
}

std::string MensagemComCodigo(int codigo, const std::string& mensagem) {
    return std::to_string(codigo) + " " + mensagem;
}

// Splits off the leading run of digits when a space or the end follows it. "6010 Recusado" gives
// "6010" and "Recusado", and "6010" gives "6010" with an empty message, while "abc" or "12x" come
// back whole as the message with no code.
CodigoEMensagem SeparaCodigo(const std::string& texto) {
    std::size_t fim = 0;
    while (fim < texto.size() && texto[fim] >= '0' && texto[fim] <= '9') ++fim;
    if (fim == 0 || (fim < texto.size() && texto[fim] != ' ')) return {{}, texto};
    return {texto.substr(0, fim), fim < texto.size() ? texto.substr(fim + 1) : std::string()};
}

void MarcaRecusada(db::Connection& conexao, int idPedido, int codigo, const std::string& mensagem) {
    MarcaSemSessao(conexao, idPedido, EtapaEnvio::AguardaCorrecao, MensagemComCodigo(codigo, mensagem));
}

void MarcaAEnviar(db::Connection& conexao, int idPedido, int codigo, const std::string& mensagem) {
    // With codigo 0 the message is stored bare, so SeparaCodigo later finds no code unless the
    // text itself begins with digits and a space.
    MarcaSemSessao(conexao, idPedido, EtapaEnvio::Reenviar,
                   codigo == 0 ? mensagem : MensagemComCodigo(codigo, mensagem));
}

std::vector<PedidoGravado> PedidosDoNumero(db::Connection& conexao, const std::string& numDav,
                                           std::int64_t idEmpresa) {
    // Thanks to the left join, a header without a stage row still comes back, its etapa text empty
    // and so 0.
    const db::RowSet linhas = conexao.Select(
        "select p.id, p.caixa, p.chave_nfe, s.etapa from pedido p "
        "left join pedido_sat s on s.idpedido = p.id where p.numdav = ? and p.idempresa = ? order by p.id",
        {numDav, idEmpresa});
    std::vector<PedidoGravado> pedidos;
    for (const std::vector<db::Value>& linha : linhas.rows) {
        PedidoGravado p;
        p.id = static_cast<int>(db::ValueToInt(linha[0]));
        p.caixa = db::ValueToText(linha[1]);
        p.chave = db::ValueToText(linha[2]);
        const std::string etapa = db::ValueToText(linha[3]);
        p.etapa = etapa.empty() ? 0 : etapa[0];
        pedidos.push_back(std::move(p));
    }
    return pedidos;
}

bool Substituivel(const PedidoGravado& pedido, const std::string& caixa) {
    // A key that is empty or only spaces counts as missing, so "   " still leaves the sale
    // replaceable. Etapa 0 means the sale has no stage row.
    const bool semChave = pedido.chave.find_first_not_of(' ') == std::string::npos;
    const bool parado = pedido.etapa == 0 || pedido.etapa == static_cast<char>(EtapaEnvio::AguardaCorrecao);
    return semChave && parado && pedido.caixa == caixa;
}

std::vector<Pendencia> Pendencias(db::Connection& conexao, const std::string& caixa, std::int64_t idEmpresa) {
    // The inner join starts from pedido_sat, so only sales with a stage row are listed, whatever
    // the stage. A stage row whose header was never stored is not listed.
    const db::RowSet linhas = conexao.Select(
        "select p.id, p.numdav, p.data_pedido, s.etapa, s.mensagem from pedido_sat s "
        "join pedido p on p.id = s.idpedido where p.caixa = ? and p.idempresa = ? order by p.id",
        {caixa, idEmpresa});
    std::vector<Pendencia> pendencias;
    for (const std::vector<db::Value>& linha : linhas.rows) {
        Pendencia p;
        p.id = static_cast<int>(db::ValueToInt(linha[0]));
        p.numDav = db::ValueToText(linha[1]);
        p.dataPedido = db::ValueToDouble(linha[2]);
        const std::string etapa = db::ValueToText(linha[3]);
        p.etapa = etapa.empty() ? 0 : etapa[0];
        // A MENSAGEM such as "6010 Recusado" yields the code and the message apart; text without a
        // leading code is all message.
        CodigoEMensagem texto = SeparaCodigo(db::ValueToText(linha[4]));
        p.codigo = std::move(texto.codigo);
        p.mensagem = std::move(texto.mensagem);
        pendencias.push_back(std::move(p));
    }
    return pendencias;
}

std::vector<ImportacaoInterrompida> ImportacoesInterrompidas(db::Connection& conexao,
                                                             const std::string& caixa,
                                                             std::int64_t idEmpresa) {
    // A row whose header was never stored is known by the owner its import wrote in it.
    const db::RowSet linhas = conexao.Select(
        "select s.idpedido, p.numdav from pedido_sat s left join pedido p on p.id = s.idpedido "
        "where s.etapa = 'I' and ((p.id is null and s.mensagem = ?) or (p.caixa = ? and p.idempresa = ?)) "
        "order by s.idpedido",
        {DonoDaImportacao(caixa, idEmpresa), caixa, idEmpresa});
    std::vector<ImportacaoInterrompida> interrompidas;
    for (const std::vector<db::Value>& linha : linhas.rows)
        interrompidas.push_back({static_cast<int>(db::ValueToInt(linha[0])), db::ValueToText(linha[1])});
    return interrompidas;
}

std::vector<EnvioAberto> EnviosAbertos(db::Connection& conexao, const std::string& caixa,
                                       std::int64_t idEmpresa) {
    // The small stage table leads, so the sales table is read by key only.
    const db::RowSet linhas = conexao.Select(
        "select p.id, p.numerosessao, p.chave_nfe, s.etapa, s.mensagem from pedido_sat s "
        "join pedido p on p.id = s.idpedido "
        "where s.etapa in ('E', 'R', 'K', 'V') and p.caixa = ? and p.idempresa = ? "
        "order by p.id",
        {caixa, idEmpresa});
    std::vector<EnvioAberto> abertos;
    for (const std::vector<db::Value>& linha : linhas.rows) {
        EnvioAberto pedido;
        pedido.id = static_cast<int>(db::ValueToInt(linha[0]));
        // temSessao is the null test on NUMEROSESSAO, which tells a sale whose session was never
        // committed apart from any number. Readers should look at sessao only when temSessao is
        // true.
        pedido.temSessao = !db::IsNull(linha[1]);
        pedido.sessao = static_cast<int>(db::ValueToInt(linha[1]));
        pedido.chave = db::ValueToText(linha[2]);
        const std::string etapa = db::ValueToText(linha[3]);
        pedido.etapa = etapa.empty() ? 0 : etapa[0];
        pedido.mensagem = db::ValueToText(linha[4]);
        abertos.push_back(std::move(pedido));
    }
    return abertos;
}

int ProximoAEnviar(db::Connection& conexao, const std::string& caixa, std::int64_t idEmpresa) {
    // The first 1 with order by s.idpedido yields the lowest id. A header that has meanwhile
    // gained a key is skipped even while its row is in 'N'.
    const db::RowSet linhas = conexao.Select(
        "select first 1 s.idpedido from pedido_sat s join pedido p on p.id = s.idpedido "
        "where s.etapa = 'N' and p.caixa = ? and p.idempresa = ? and "
        "(p.chave_nfe is null or p.chave_nfe = '') order by s.idpedido",
        {caixa, idEmpresa});
    // 0 stands for "none", so callers test the result against 0.
    if (linhas.rows.empty()) return 0;
    return static_cast<int>(db::ValueToInt(linhas.rows[0][0]));
}

int Reenvia(db::Connection& conexao, const std::string& numDav, const std::string& caixa,
            std::int64_t idEmpresa) {
    const db::RowSet linhas = conexao.Select(
        "select p.id, s.mensagem from pedido p join pedido_sat s on s.idpedido = p.id "
        "where p.numdav = ? and p.idempresa = ? and p.caixa = ? and s.etapa = 'C' and "
        "(p.chave_nfe is null or p.chave_nfe = '') order by p.id",
        {numDav, idEmpresa, caixa});
    if (linhas.rows.empty()) return 0;
    const int id = static_cast<int>(db::ValueToInt(linhas.rows[0][0]));
    // GravaEtapa checks the move from C to N and keeps the stored code and message. When several
    // refused sales share the number, each call sends only the lowest id again.
    GravaEtapa(conexao, id, EtapaEnvio::Reenviar, db::ValueToText(linhas.rows[0][1]));
    return id;
}

}  // namespace issuing

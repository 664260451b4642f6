#pragma once
// Where each sale stands on its way to the SAT device, kept in PEDIDO_SAT beside
// the header (a column of PEDIDO would enter the header's record digest). A row
// exists only while something is left to do. This module alone reads and writes
// the rows: every change is one of the transitions of TabelaDeTransicoes (drawn
// in docs/falhas.md), made in one transaction (the caller's, when it has one);
// any other is refused with ETransicaoProibida, the row left as it was.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace issuing {

enum class EtapaEnvio : char {
    // The session is committed in PEDIDO.NUMEROSESSAO and the sale goes to the
    // device; whether it authorised it is not recorded yet.
    Enviando = 'E',
    // Authorised; the receipt has gone to the printer (whole or cut: it is
    // never printed again by itself); the return file is still to be written
    // (MENSAGEM keeps the device's message for it). The key and answer are
    // recorded, unless the database refused them (the recovery records them
    // from the device then).
    ExtratoImpresso = 'R',
    // Authorised, receipt printed and return file written, but the database
    // refused the key or the answer: only they are left to record, from the
    // device, by the recovery.
    ChavePendente = 'K',
    // Issued and recorded whole; only the copy the shop keeps in SAT/CFeVenda
    // failed, and the recovery saves it from the stored answer.
    CopiaPendente = 'V',
    // The device never authorised the session, answered "try later" (busy,
    // blocked), or the sale was just stored whole from its hand-off file: it
    // waits to be sent with a new session. The mark stays until the send
    // commits its session (stage Enviando). After an answer, MENSAGEM keeps
    // its code and message (MensagemComCodigo).
    Reenviar = 'N',
    // Refused for its content, by the device or before it (it could not be
    // made into a CF-e): no session, no key. MENSAGEM keeps the code and the
    // message the return file gave (MensagemComCodigo). It waits for the
    // front end to send it corrected under the same sale number (the import
    // then replaces it) or for the technician to send it again (Reenvia).
    AguardaCorrecao = 'C',
    // The sale is being stored from its hand-off file, row by row; the file
    // stays in `txt` until every sale of it is stored whole. MENSAGEM names
    // the terminal and company (DonoDaImportacao), since the header that
    // would say so may not be stored yet.
    Importando = 'I',
};

// No row: nothing left to do for the sale (or nothing begun yet).
inline constexpr char kSemEtapa = '-';

struct Transicao {
    char de;    // a stage, or kSemEtapa
    char para;  // a stage, or kSemEtapa (the row removed)
    const char* quando;
};
// Every change of a sale's stage row that the monitor makes.
const std::vector<Transicao>& TabelaDeTransicoes();
bool TransicaoPermitida(char de, char para);

// A change the table does not allow: a fault of the program, never of the data.
class ETransicaoProibida : public std::logic_error {
  public:
    ETransicaoProibida(int idPedido, char de, char para);
};

// The stage row of the sale now; kSemEtapa without one.
char EtapaDoPedido(db::Connection& conexao, int idPedido);

void GravaEtapa(db::Connection& conexao, int idPedido, EtapaEnvio etapa, const std::string& mensagem = {});
void ApagaEtapa(db::Connection& conexao, int idPedido);

// The authorised sale's row goes once its header has the key; without it the
// sale is left to the recovery. One transaction.
void ConcluiSeRegistrado(db::Connection& conexao, int idPedido);

// What the stage rows of an import under way keep in MENSAGEM.
std::string DonoDaImportacao(const std::string& caixa, std::int64_t idEmpresa);

// The sales of one file, stored whole, go from Importando to Reenviar in one
// statement (one transaction): a stop leaves all of them or none to send.
void ConcluiImportacao(db::Connection& conexao, const std::vector<int>& idsPedidos);

// Removes sales with their items, payments and stage rows, in one transaction.
void ApagaPedidos(db::Connection& conexao, const std::vector<int>& idsPedidos);

// As ConcluiImportacao, and in the same transaction the sales the new ones
// replace are removed (each only while it still has no key and waits to be
// corrected): a stop leaves either the old sales or the new ones to send.
void ConcluiSubstituicao(db::Connection& conexao, const std::vector<int>& idsPedidos,
                         const std::vector<int>& substituidos);

// What MENSAGEM keeps after an answer: "<code> <message>", and back.
std::string MensagemComCodigo(int codigo, const std::string& mensagem);
struct CodigoEMensagem {
    std::string codigo;  // empty when the text carries none
    std::string mensagem;
};
CodigoEMensagem SeparaCodigo(const std::string& texto);

// The sale refused for its content: stage AguardaCorrecao with the code and
// message, its session cleared (it has no key), in one transaction.
void MarcaRecusada(db::Connection& conexao, int idPedido, int codigo, const std::string& mensagem);

// The sale to send again with a new session (stage Reenviar), its session
// cleared while it has no key, in one transaction; `codigo` 0 keeps no code.
void MarcaAEnviar(db::Connection& conexao, int idPedido, int codigo, const std::string& mensagem);

// A stored sale with the same number as a hand-off file's, as the import
// weighs it.
struct PedidoGravado {
    int id = 0;
    std::string caixa;
    std::string chave;
    char etapa = 0;  // 0: no stage row
};
// The company's headers with that sale number.
std::vector<PedidoGravado> PedidosDoNumero(db::Connection& conexao, const std::string& numDav,
                                           std::int64_t idEmpresa);
// A stored sale that a new file of the same number may replace: this
// terminal's, without a key, refused for its content or left without any
// stage (refused before stages were kept). Nothing of it is at the device.
bool Substituivel(const PedidoGravado& pedido, const std::string& caixa);

// What waits at this terminal: sales to send, refused, in flight or being
// imported, oldest first.
struct Pendencia {
    int id = 0;
    std::string numDav;
    double dataPedido = 0;  // day count
    char etapa = 0;
    std::string codigo;
    std::string mensagem;
};
std::vector<Pendencia> Pendencias(db::Connection& conexao, const std::string& caixa, std::int64_t idEmpresa);

// What the recovery reads and settles.
// The sales of this terminal that a stop left under Importando (their header
// stored, or only the stage row naming this terminal's import), oldest first.
struct ImportacaoInterrompida {
    int id = 0;
    std::string numDav;  // empty when the header was never stored
};
std::vector<ImportacaoInterrompida> ImportacoesInterrompidas(db::Connection& conexao,
                                                             const std::string& caixa,
                                                             std::int64_t idEmpresa);
// The sales of this terminal whose send or recording is not finished
// (Enviando, ExtratoImpresso, ChavePendente, CopiaPendente), oldest first.
struct EnvioAberto {
    int id = 0;
    bool temSessao = false;
    int sessao = 0;
    std::string chave;
    char etapa = 0;
    std::string mensagem;
};
std::vector<EnvioAberto> EnviosAbertos(db::Connection& conexao, const std::string& caixa,
                                       std::int64_t idEmpresa);
// The oldest sale of this terminal waiting to be sent (Reenviar, no key); 0 when none.
int ProximoAEnviar(db::Connection& conexao, const std::string& caixa, std::int64_t idEmpresa);

// The technician's "send again": the sale of this terminal with that number
// that waits for correction goes to Reenviar. Its id, or 0 when there is no
// such sale (none, already with a key, or not refused).
int Reenvia(db::Connection& conexao, const std::string& numDav, const std::string& caixa,
            std::int64_t idEmpresa);

}  // namespace issuing

#pragma once
// The monitor without its window: the data modules the program owns, the
// start-up sequence run at every showing, and the processing cycle. The Qt
// window and the headless runner both drive this one object; each owns the
// timer and switches it on again after every cycle, whatever the cycle's end.

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/recordset/Contexto.h"
#include "monitor/core/VisorMonitor.h"

namespace issuing {
struct Pendencia;
}

namespace monitor {

struct ModulosMonitor;  // TDmConexao ... TDmFiscal, created in the program's order

// Creates the data modules in their order, in `ctx` (which must outlive them). nullptr when the
// connection could not be opened (the person has been told why; the program then ends with a
// non-zero status).
std::unique_ptr<ModulosMonitor> CriaModulos(db::Contexto& ctx, const std::filesystem::path& pastaPrograma);

// Creates the data modules again, on a new connection that replaces the lost one in `ctx`.
// Throws the driver's error, with nothing shown, when the connection cannot be opened.
std::unique_ptr<ModulosMonitor> RecriaModulos(db::Contexto& ctx, const std::filesystem::path& pastaPrograma);

// The context's connection has failed because its attachment is gone (server stopped, network cut).
bool ConexaoPerdida(const db::Contexto& ctx);
// The database string of the context's connection (config.ini's PATH).
std::string BancoDeDados(const db::Contexto& ctx);

struct OpcoesMonitor {
    // The import's pause between reading a hand-off file and deleting it, left
    // to a front end that may still hold the file open. 0 in tests and benchmarks.
    std::chrono::milliseconds esperaAntesDeApagar = std::chrono::seconds(1);
};

class MonitorSAT {
  public:
    MonitorSAT(ModulosMonitor& modulos, std::filesystem::path pastaPrograma, VisorMonitor& visor,
               OpcoesMonitor opcoes = {});
    ~MonitorSAT();
    MonitorSAT(const MonitorSAT&) = delete;
    MonitorSAT& operator=(const MonitorSAT&) = delete;

    // The start-up sequence (`FormShow`): record sets, current company, settings,
    // SAT set-up, SAT initialisation, both status panels. False when an error
    // stopped it; the error has been shown. A showing that finds the SAT
    // component initialised switches it off before the set-up and on again at
    // the initialisation step, so the new settings take effect.
    // After the connection was lost, the data modules are created again on a
    // new one first (see Timer1Timer).
    // Before the SAT set-up the monitor takes its terminal (company + CAIXA)
    // through the database; when another monitor holds it, the sequence stops
    // there with the SAT component off: the log says which terminal and who
    // holds it since when, the SAT panel says the terminal is in use (both
    // once, until that changes), and CaixaOcupado() is true.
    bool FormShow();

    // One processing cycle (`Timer1Timer`, then `ProcessarPedido` when a sale
    // was imported). False when an error left the cycle; the error has been
    // shown and the next cycle may run.
    // An error that shows the database connection gone is shown once, naming
    // the database and saying that the monitor reconnects; the next cycle (or
    // showing) then creates the data modules again on a new connection and
    // runs the start-up sequence, whose recovery settles the sale the loss
    // left half-way, before it scans. While the database cannot be reached,
    // each cycle shows that once and ends.
    // While the SAT component is not initialised (or another monitor holds
    // the terminal) the cycle runs the start-up sequence again instead and
    // imports nothing; an error it met the time before is not shown again in
    // a box, the SAT panel says "SAT não Inicializado". The hold on the
    // terminal is renewed at the start of every cycle.
    bool Timer1Timer();

    // The technician's view of this terminal: its sales that wait to be
    // sent, were refused or are in flight. Opens the company first (not the
    // SAT). Throws the database's error.
    std::vector<issuing::Pendencia> Pendentes();

    // The technician's resend, after FormShow: the sale of this terminal with
    // that number that was refused is sent now, through the cycle's own path.
    struct Reenvio {
        bool encontrado = false;  // false: no refused sale of that number here
        bool concluido = false;   // the processing ran to its end
        bool falhou = false;      // an error left it (it was shown)
        int codigoDeRetorno = 0;  // the device's answer (0: not sent)
    };
    Reenvio Reenvia(const std::string& numDav);

    // The technician's reprint of the short receipt of sale `numero` (PEDIDO.NUMDAV) of this
    // terminal and company, from the device's answer kept in the database: the company and the
    // printer are set up as at the start-up, the SAT is neither initialised nor called, nothing
    // is recorded. It needs no hold on the terminal, so it runs beside the terminal's monitor.
    // False, with the reason shown, when the sale has no recorded coupon or the receipt failed.
    bool Reimprime(const std::string& numero);

    bool SatInicializado() const;
    // The last start-up or cycle was turned away because another monitor holds the terminal.
    bool CaixaOcupado() const;
    std::int32_t sIDPedido() const;

  private:
    struct Estado;
    // The context the modules were made in.
    db::Contexto& Ctx() const;
    bool ProcessarPedido();
    // The filled CF-e to the device, its answer recorded and reported.
    void Envia(int idPedido);
    // A sale stopped before the device (GerarSAT failed, the check refused it):
    // refused with the program's own code, its return file written; with
    // `mostra`, a log line and one box say so too.
    void RecusaAntesDoEnvio(int idPedido, int codigo, const std::string& mensagem, bool mostra);
    // Start-up steps 1 to 5: record sets, current company, its configuration and settings.
    void CarregaEmpresa();
    // `repetida`: a retry by the timer, which shows an error it met before only in the panel.
    bool Inicia(bool repetida);
    // Takes or renews the hold on the terminal; false, shown once, when another monitor holds it.
    bool TomaCaixa();
    // False, with the reason shown, when the connection was lost and cannot be opened again yet.
    bool Reconecta();
    // `erro` as the person sees it: for a lost connection, the database and what happens next.
    void MostraErro(const std::exception& erro);
    void Informa(const char* texto);
    void AbreVendas(int idPedido);

    std::unique_ptr<Estado> estado_;
};

}  // namespace monitor

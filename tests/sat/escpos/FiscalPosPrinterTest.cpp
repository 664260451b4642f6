// The driver's print path: activation, buffer, initialisation, port control, errors, and real
// ports (pseudo-terminal, local TCP listener, ".TXT" file).
#include "sat/escpos/FiscalPosPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/ports/MemoryPort.h"
#include "tests/platform/ports/TestChannels.h"
#include "tests/sat/escpos/FakePorts.h"

namespace sat {
namespace {

using M = TFiscalPosPrinterModelo;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What an Epson driver on page 850 with zero line spacing sends after opening, before the first
// printed byte; the ESC @ reset is not part of it.
const std::string kInitEpson850 =
    "\x1B"
    "2\x1Bt\x02";  // ESC 2, ESC t 2

// Returns the driver's error text, or "(nenhum erro)" when f throws none; other exception types
// propagate and fail the test.
std::string Mensagem(const std::function<void()>& f) {
    try {
        f();
    } catch (const EFiscalPosPrinterErro& e) {
        return e.what();
    }
    return "(nenhum erro)";
}

// A driver on an Epson model whose port is a memory port; `bytes` holds what reached it.
struct DriverEmMemoria {
    TFiscalPosPrinter p;
    // Shared with every MemoryPort the factory makes, so the bytes outlive each port through
    // closing and reopening.
    std::shared_ptr<std::string> bytes = std::make_shared<std::string>();
    // Counts the ports the factory was asked for, one per opening.
    int aberturas = 0;

    DriverEmMemoria() {
        p.SetModelo(M::ppEscPosEpson);
        p.SetPorta("MEMORIA");
        p.SetFabricaPorta([this](const std::string& porta) {
            ++aberturas;
            return std::make_unique<platform::MemoryPort>(porta, bytes);
        });
    }
};

// Ativo stays false until Ativar, so construction opens no port.
TEST(EscPosFiscalPosPrinter, DefaultsAreThoseOfTheDriver) {
    TFiscalPosPrinter p;
    EXPECT_EQ(p.Modelo(), M::ppTexto);
    EXPECT_EQ(p.Porta(), "");
    EXPECT_EQ(p.ColunasFonteNormal(), 48);
    EXPECT_EQ(p.EspacoEntreLinhas(), 0);
    EXPECT_EQ(p.LinhasEntreCupons(), 0);
    EXPECT_FALSE(p.CortaPapel());
    EXPECT_EQ(p.PaginaDeCodigo(), TFiscalPosPaginaCodigo::pc850);
    EXPECT_FALSE(p.ConfigBarras().MostrarCodigo);
    EXPECT_EQ(p.ConfigBarras().LarguraLinha, 0);
    EXPECT_EQ(p.ConfigQRCode().Tipo, 2);
    EXPECT_EQ(p.ConfigQRCode().LarguraModulo, 4);
    EXPECT_EQ(p.ConfigQRCode().ErrorLevel, 0);
    EXPECT_EQ(p.ConfigLogo().KeyCode1, 32);
    EXPECT_EQ(p.ConfigLogo().KeyCode2, 32);
    EXPECT_EQ(p.ConfigLogo().FatorX, 1);
    EXPECT_FALSE(p.ConfigLogo().IgnorarLogo);
    EXPECT_EQ(p.ConfigGaveta().TempoON, 50);
    EXPECT_EQ(p.ConfigGaveta().TempoOFF, 200);
    EXPECT_FALSE(p.ControlePorta());
    EXPECT_TRUE(p.TraduzirTags());
    EXPECT_FALSE(p.IgnorarTags());
    EXPECT_EQ(p.ArqLog(), "");
    EXPECT_EQ(p.LinhasBuffer(), 0);
    EXPECT_FALSE(p.Ativo());
}

// Imprimir and ImprimirCmd throw on an inactive driver without touching the buffer. With
// ControlePorta on, Imprimir tries to open the port itself and so reports the missing port
// instead.
TEST(EscPosFiscalPosPrinter, RefusesToPrintWhenOffOrWithoutPort) {
    DriverEmMemoria d;
    d.p.Buffer().Add("linha");
    EXPECT_EQ(Mensagem([&] { d.p.Imprimir(); }), "Não está Ativo");
    EXPECT_EQ(d.p.Buffer().Count(), 1u) << "the pending lines must survive the refusal";
    EXPECT_EQ(Mensagem([&] { d.p.ImprimirCmd("x"); }), "Não está Ativo");

    TFiscalPosPrinter semPorta;
    EXPECT_EQ(Mensagem([&] { semPorta.Ativar(); }), "Porta não definida");
    semPorta.SetControlePorta(true);
    EXPECT_EQ(Mensagem([&] { semPorta.Imprimir("x"); }), "Porta não definida");
}

// Buffer lines end in CR LF, and Imprimir with true after the text adds one as well. After
// Desativar and Ativar, text beginning with </zera> supplies the reset and initialisation, and the
// driver adds no initialisation of its own in front.
TEST(EscPosFiscalPosPrinter, PrintsTheBufferOnceInitialisedAndKeepsThePortOpen) {
    DriverEmMemoria d;
    d.p.Ativar();
    d.p.Buffer().AddStrings({"<n>A</n>", "B"});
    d.p.Imprimir();
    EXPECT_EQ(*d.bytes, kInitEpson850 +
                            "\x1B"
                            "E\x01"
                            "A\x1B"
                            "E" +
                            std::string(1, '\0') + "\r\nB\r\n");
    EXPECT_TRUE(d.p.Buffer().Empty());
    d.bytes->clear();
    d.p.Imprimir("C", true);
    EXPECT_EQ(*d.bytes, "C\r\n") << "initialised once per opening";
    EXPECT_TRUE(d.p.Ativo());
    EXPECT_EQ(d.aberturas, 1);

    d.p.Desativar();
    d.p.Ativar();
    d.bytes->clear();
    d.p.Imprimir("</zera>D");
    EXPECT_EQ(*d.bytes, "\x1B@" + kInitEpson850 + "D") << "a reset in the text already initialises";
}

// Inicializar sends the initialisation now, so the byte checks after the clear see only the
// prints. The count 2 repeats "X" with no line end; ImprimirLinha adds CR LF, and ImprimirCmd
// sends its bytes as given.
TEST(EscPosFiscalPosPrinter, CopiesAndLineAndCommandPrints) {
    DriverEmMemoria d;
    d.p.Ativar();
    d.p.Inicializar();
    d.bytes->clear();
    d.p.Imprimir("X", false, true, true, 2);
    EXPECT_EQ(*d.bytes, "XX");
    d.bytes->clear();
    d.p.ImprimirLinha("<n>Y");
    d.p.ImprimirCmd(std::string("\x1B@", 2));
    EXPECT_EQ(*d.bytes,
              "\x1B"
              "E\x01"
              "Y\r\n\x1B@");
    d.bytes->clear();
    // With LinhasEntreCupons 2, CortarPapel(true) feeds two " \n" lines before GS V 1;
    // PularLinhas(1) feeds one. AbrirGaveta(2) sends ESC p, 1, then the TempoON 50 and TempoOFF
    // 200 defaults as 0x32 and 0xC8.
    d.p.SetLinhasEntreCupons(2);
    d.p.CortarPapel(true);
    d.p.PularLinhas(1);
    d.p.AbrirGaveta(2);
    EXPECT_EQ(*d.bytes, " \n \n\x1DV\x01 \n\x1Bp\x01\x32\xC8");
}

// Each Imprimir opens the port, initialises, prints and closes it, so the driver ends inactive and
// every print repeats the initialisation.
TEST(EscPosFiscalPosPrinter, PortControlOpensAndClosesForEachPrint) {
    DriverEmMemoria d;
    d.p.SetControlePorta(true);
    d.p.Imprimir("A");
    d.p.Imprimir("B");
    EXPECT_FALSE(d.p.Ativo());
    EXPECT_EQ(d.aberturas, 2);
    EXPECT_EQ(*d.bytes, kInitEpson850 + "A" + kInitEpson850 + "B");
}

// The open error names the port path, and the buffered line stays for a later try.
TEST(EscPosFiscalPosPrinter, PortThatCannotOpenLosesNoPendingLine) {
    TFiscalPosPrinter p;
    p.SetControlePorta(true);
    p.SetPorta("/nao/existe/cupom.txt");
    p.Buffer().Add("linha");
    const std::string msg = Mensagem([&] { p.Imprimir(); });
    EXPECT_NE(msg.find("/nao/existe/cupom.txt"), std::string::npos) << msg;
    EXPECT_EQ(p.Buffer().Count(), 1u);
}

// SetModelo and SetPorta both close an open port, so Ativar must be called again.
TEST(EscPosFiscalPosPrinter, ChangingModelClosesThePort) {
    DriverEmMemoria d;
    d.p.Ativar();
    d.p.SetModelo(M::ppEscBematech);
    EXPECT_FALSE(d.p.Ativo());
    d.p.Ativar();
    d.p.SetPorta("OUTRA");
    EXPECT_FALSE(d.p.Ativo());
}

// With OnEnviarDados set, every byte, the initialisation included, goes to the hook and the port
// receives none.
TEST(EscPosFiscalPosPrinter, HostHookTakesTheBytesInsteadOfThePort) {
    DriverEmMemoria d;
    std::string noGancho;
    d.p.SetOnEnviarDados([&](std::string_view b) { noGancho.append(b); });
    d.p.Ativar();
    d.p.Imprimir("Z");
    EXPECT_EQ(noGancho, kInitEpson850 + "Z");
    EXPECT_TRUE(d.bytes->empty());
}

// With LinhasBuffer 2, the third Add prints all three lines at once and empties the buffer.
TEST(EscPosFiscalPosPrinter, BufferPrintsByItselfPastLinhasBuffer) {
    DriverEmMemoria d;
    d.p.Ativar();
    d.p.Inicializar();
    d.bytes->clear();
    d.p.SetLinhasBuffer(2);
    d.p.Buffer().Add("1");
    d.p.Buffer().Add("2");
    EXPECT_TRUE(d.bytes->empty());
    d.p.Buffer().Add("3");
    EXPECT_EQ(*d.bytes, "1\r\n2\r\n3\r\n");
    EXPECT_TRUE(d.p.Buffer().Empty());
}

// FailingPort takes 8 bytes per write and throws on the third, so 16 bytes arrive. The error
// carries the port name and the port's own message, and the driver drops the port.
TEST(EscPosFiscalPosPrinter, PortFailingMidPrintNamesThePortAndIsDropped) {
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetPorta("COM3");
    auto recebido = std::make_shared<std::string>();
    p.SetFabricaPorta([&](const std::string& porta) {
        return std::make_unique<testing_ports::FailingPort>(porta, 3, recebido);
    });
    p.Ativar();
    const std::string msg = Mensagem([&] { p.Imprimir(std::string(100, 'x')); });
    EXPECT_EQ(msg.rfind("Erro ao enviar dados para a porta: COM3", 0), 0u) << msg;
    EXPECT_NE(msg.find("cabo desconectado"), std::string::npos) << msg;
    EXPECT_EQ(recebido->size(), 16u) << "two writes went through before the third failed";
    EXPECT_FALSE(p.Ativo()) << "the next Ativar reconnects";
}

// A port that takes 0 bytes per write is given up after 10 attempts rather than retried forever.
TEST(EscPosFiscalPosPrinter, PortThatTakesNothingFailsAfterTenTries) {
    TFiscalPosPrinter p;
    p.SetPorta("COM1");
    int tentativas = 0;
    p.SetFabricaPorta(
        [&](const std::string&) { return std::make_unique<testing_ports::StalledPort>(&tentativas); });
    p.Ativar();
    const std::string msg = Mensagem([&] { p.Imprimir("x"); });
    EXPECT_EQ(msg.rfind("Erro ao enviar dados para a porta: COM1", 0), 0u) << msg;
    EXPECT_EQ(tentativas, 10);
}

// The file name holds the process id so parallel runs do not share a log; sent bytes are logged
// with control characters written as \xNN.
TEST(EscPosFiscalPosPrinter, LogRecordsWhatWasSent) {
    const fs::path log =
        fs::temp_directory_path() / ("posprinter-log-" + std::to_string(::getpid()) + ".log");
    fs::remove(log);
    DriverEmMemoria d;
    d.p.SetArqLog(log.string());
    d.p.Ativar();
    d.p.Imprimir("Oi");
    {
        // Closed before the file goes: Windows removes no file that is still open.
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_NE(s.str().find("Enviar: \\x1B2\\x1Bt\\x02Oi"), std::string::npos) << s.str();
    }
    fs::remove(log);
}

// --- real ports ---

TEST(EscPosFiscalPosPrinterRealPorts, TextFileHoldsTheExactBytes) {
    // The port is a file path; its earlier content is replaced, and afterwards the file holds
    // exactly the bytes sent.
    const fs::path dir = fs::temp_directory_path() / ("posprinter-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path arq = dir / "cupom.txt";
    std::ofstream(arq) << "cupom anterior";
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetPaginaDeCodigo(TFiscalPosPaginaCodigo::pc1252);
    p.SetPorta(arq.string());
    p.Ativar();
    p.Buffer().AddStrings({"</ce>AÇÃO", "</corte_total>"});
    p.Imprimir();
    p.Desativar();
    std::stringstream s;
    {
        // Closed before the port empties the file again: Windows deletes no file still open.
        std::ifstream in(arq, std::ios::binary);
        s << in.rdbuf();
    }
    EXPECT_EQ(s.str(),
              "\x1B"
              "2\x1Bt\x10\x1B"
              "a\x01"
              "A\xC7\xC3O\r\n\x1DV" +
                  std::string(1, '\0') + "\r\n");
    // Status reads are refused on a file port.
    EXPECT_EQ(Mensagem([&] {
                  p.Ativar();
                  p.LerStatusImpressora(10ms);
              }),
              "Leitura de Informações só disponivel em Portas Seriais ou TCP");
    p.Desativar();  // Windows removes no folder whose file is still open
    fs::remove_all(dir);
}

#ifndef _WIN32  // the serial line is a pseudo-terminal, which Windows lacks
// The driver writes to the pseudo-terminal's slave path; the test reads and answers on the master
// side.
TEST(EscPosFiscalPosPrinterRealPorts, SerialLineGetsTheBytesAndAnswersStatus) {
    testing_channels::PseudoTerminal pty;
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetPorta(pty.SlavePath());
    p.ConfigSerial().baud = 115200;
    p.Ativar();
    p.Imprimir("<n>ok</n>");
    const std::string esperado = kInitEpson850 +
                                 "\x1B"
                                 "E\x01"
                                 "ok\x1B"
                                 "E" +
                                 std::string(1, '\0');
    EXPECT_EQ(testing_channels::ReadExactly(pty.Master(), esperado.size()), esperado);

    // The printer answers DLE EOT 1, 2 and 4: drawer pin high, cover open, paper near its end.
    std::thread impressora([&] {
        // Plays the printer: each 3-byte status request gets one answer byte, and the thread stops
        // if a read comes up short.
        for (char resposta : {'\x16', '\x16', '\x0C'}) {
            std::string pedido = testing_channels::ReadExactly(pty.Master(), 3);
            if (pedido.size() != 3) return;
            testing_channels::WriteAll(pty.Master(), std::string(1, resposta));
        }
    });
    // Three requests are sent and their answers turned into flags; 2s leaves the thread time to
    // reply.
    const TFiscalPosPrinterStatus st = p.LerStatusImpressora(2s);
    impressora.join();
    EXPECT_FALSE(st.SemResposta);
    EXPECT_TRUE(st.GavetaAberta);
    EXPECT_TRUE(st.TampaAberta);
    EXPECT_TRUE(st.PoucoPapel);
    EXPECT_FALSE(st.SemPapel);
    EXPECT_FALSE(st.OffLine);

    // With nobody answering, a 20 ms wait ends with SemResposta set rather than an exception.
    EXPECT_TRUE(p.LerStatusImpressora(20ms).SemResposta) << "a silent printer is reported, not waited for";
}

TEST(EscPosFiscalPosPrinterRealPorts, InformationComesFromTheSerialLine) {
    testing_channels::PseudoTerminal pty;
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetPorta(pty.SlavePath());
    p.Ativar();
    std::thread impressora([&] {
        // Four 3-byte requests, each answered by '_', the text and a zero byte; the driver strips
        // this framing and joins the texts as key=value lines, an empty answer giving an empty
        // value.
        for (const char* resposta : {"EPSON", "TM-T20", "1.01", ""}) {
            if (testing_channels::ReadExactly(pty.Master(), 3).size() != 3) return;
            testing_channels::WriteAll(pty.Master(), std::string("_") + resposta + std::string(1, '\0'));
        }
    });
    const std::string info = p.LerInfoImpressora(2s);
    impressora.join();
    EXPECT_EQ(info, "Fabricante=EPSON\nModelo=TM-T20\nFirmware=1.01\nSerial=\n");
}

#endif

// A dropped connection shows up on the next print, which reconnects and sends the initialisation
// again before the data; with the listener gone, the print throws an error naming the port and the
// driver ends inactive.
TEST(EscPosFiscalPosPrinterRealPorts,
     TcpPrinterGetsTheBytesIsReachedAgainAfterADroppedLineAndNamesThePortWhenGone) {
    auto impressora = std::make_unique<testing_channels::TcpListener>();
    const std::string porta = "TCP:127.0.0.1:" + std::to_string(impressora->Port());
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetPorta(porta);
    // Computed before Ativar, so it holds no initialisation; kInitEpson850 is added in front.
    const std::string esperado = kInitEpson850 + p.CodificarTexto("<qrcode>abc</qrcode>");
    p.Ativar();
    // Ativar connects, so Accept returns the driver's connection before any print.
    int conexao = impressora->Accept();
    p.Imprimir("<qrcode>abc</qrcode>");
    EXPECT_EQ(testing_channels::ReadExactly(conexao, esperado.size()), esperado);

    // Switched off and on: the next print connects again and initialises the
    // printer again.
    impressora->ResetPeer();
    p.Imprimir("<qrcode>abc</qrcode>");
    // The reconnection happens inside Imprimir, and the bytes wait in the socket until this accept
    // and read.
    conexao = impressora->Accept();
    EXPECT_EQ(testing_channels::ReadExactly(conexao, esperado.size()), esperado);

    // Gone for good: the error names the port.
    impressora->ResetPeer();
    // Destroying the listener leaves nothing accepting on the port.
    impressora.reset();
    try {
        p.Imprimir("<qrcode>abc</qrcode>");
        FAIL() << "a print with nobody listening succeeded";
    } catch (const EFiscalPosPrinterErro& e) {
        EXPECT_NE(std::string(e.what()).find(porta), std::string::npos) << e.what();
    }
    EXPECT_FALSE(p.Ativo());
}

}  // namespace
}  // namespace sat

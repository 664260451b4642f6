#pragma once
// The monitor core on a program folder of its own (MonitorTest) whose database is served by a
// Firebird server of the test's own, which the test stops and starts; what a sale must look like
// afterwards: issued and reported, or still waiting.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/monitor/core/MonitorFixture.h"
#include "tests/support/ServidorPrivado.h"

class ServidorParadoTest : public MonitorTest {
  protected:
    void SetUp() override {
        MonitorTest::SetUp();
        // From here on only the server opens the database file.
        servidor_ = std::make_unique<ServidorPrivado>();
        banco_ = servidor_->Banco(database_->Path());
        std::ofstream(pasta_ / "config.ini", std::ios::binary | std::ios::trunc)
            << "[DADOS]\r\nPATH=" << banco_ << "\r\nUSUARIO=SYSDBA\r\nSENHA=" << ServidorPrivado::Senha()
            << "\r\n";
    }
    void TearDown() override {
        MonitorTest::TearDown();
        servidor_.reset();
    }

    db::RowSet NoServidor(const std::string& sql, const std::vector<db::Value>& valores = {}) {
        db::Connection leitor;
        leitor.Open({banco_, "SYSDBA", ServidorPrivado::Senha()});
        return leitor.Select(sql, valores);
    }

    // Coupons the emulator has issued, from its state file.
    int Cupons() const {
        const std::string estado = LeArquivo(pasta_ / "emulador" / "estado.txt");
        const auto inicio = estado.find("\nultimoNumeroCFe=");
        return inicio == std::string::npos ? 0 : std::stoi(estado.substr(inicio + 17));
    }
    // Receipts printed: each starts by resetting the printer.
    int Recibos() const { return Recibos(impressora_); }
    static int Recibos(const std::filesystem::path& impressora) {
        const std::string impresso = LeArquivo(impressora);
        int n = 0;
        for (auto i = impresso.find("\x1b@"); i != std::string::npos; i = impresso.find("\x1b@", i + 2)) ++n;
        return n;
    }

    // Issued and reported: key, kept answer, return file with 6000, the hand-off file gone.
    void Emitida(const std::string& numDav, const std::string& arquivo) {
        SCOPED_TRACE("venda " + numDav);
        namespace fs = std::filesystem;
        const db::RowSet venda = NoServidor("select chave_nfe from pedido where numdav = ?", {numDav});
        ASSERT_EQ(venda.rows.size(), 1u);
        const std::string chave = db::ValueToText(venda.rows[0][0]);
        EXPECT_EQ(chave.size(), 44u);
        EXPECT_EQ(
            db::ValueToInt(NoServidor("select count(*) from nfe_xml where chave = ?", {chave}).rows[0][0]),
            1);
        EXPECT_NE(Retorno(numDav).find("||6000|"), std::string::npos) << Retorno(numDav);
        EXPECT_FALSE(fs::exists(pasta_ / "txt" / arquivo));
    }
    // Still waiting: the file in `txt`, nothing of the sale stored, no return file.
    void Esperando(const std::string& numDav, const std::string& arquivo) {
        SCOPED_TRACE("venda " + numDav);
        namespace fs = std::filesystem;
        EXPECT_TRUE(fs::exists(pasta_ / "txt" / arquivo));
        EXPECT_TRUE(NoServidor("select id from pedido where numdav = ?", {numDav}).rows.empty());
        EXPECT_EQ(Retorno(numDav), "");
    }
    void ImpressoraDoTeste(const std::string& evento) {
        // Every showing sends the printer back to the company's port.
        if (evento == "status 1: SAT Inicializado")
            modulos_->fiscal->FiscalPosPrinter1.SetPorta(impressora_.string());
    }
    bool NoLog(const std::string& trecho) const {
        for (const std::string& linha : visor_.linhas)
            if (linha.find(trecho) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<ServidorPrivado> servidor_;
    std::string banco_;
};

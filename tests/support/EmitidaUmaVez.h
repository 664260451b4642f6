#pragma once
// The check that closes every stop test: the sale a stop left behind was settled into one coupon,
// recorded and reported, and one more run leaves it as it is. A fixture mixes this in and says how
// it reads the sale, the device and the printer, and what "one more run" is for it (the program
// started again, or a recovery pass).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class EmitidaUmaVez {
  protected:
    virtual ~EmitidaUmaVez() = default;

    // The key in the sale header ("" without one).
    virtual std::string ChaveDoPedido(const std::string& numDav) = 0;
    // The version of the NFE_XML row under a key (RDB$RECORD_VERSION: the transaction that wrote
    // it last); "" without one. nfe_xml_iu replaces a row in place, so a count of rows could not
    // tell an answer written twice; its version can.
    virtual std::string VersaoDaResposta(const std::string& chave) = 0;
    virtual std::filesystem::path ArquivoDeRetorno(const std::string& numDav) = 0;
    // Every byte the receipt printer has received so far.
    virtual std::string Recibos() = 0;
    // Coupons the device has issued.
    virtual int CuponsNoSat() = 0;
    // One more run, which must find nothing of this sale to do.
    virtual void RodaDeNovo() = 0;

    // `chave` is the device's key of the coupon; `cupons` the device's count once this sale is in.
    void EsperaEmitidaUmaVez(const std::string& numDav, const std::string& chave, int cupons = 1) {
        SCOPED_TRACE("issued once: " + numDav);
        ASSERT_EQ(chave.size(), 44u) << chave;
        EXPECT_EQ(ChaveDoPedido(numDav), chave);
        const std::string versao = VersaoDaResposta(chave);
        EXPECT_FALSE(versao.empty()) << "no answer kept under " << chave;
        const std::filesystem::path retorno = ArquivoDeRetorno(numDav);
        const std::string relato = LeRelato(retorno);
        EXPECT_NE(relato.find(numDav + "|40|"), std::string::npos) << relato;
        EXPECT_NE(relato.find("||6000|"), std::string::npos) << relato;
        const std::string recibos = Recibos();
        EXPECT_EQ(RecibosDe(recibos, chave), 1);
        EXPECT_EQ(CuponsNoSat(), cupons);

        std::filesystem::remove(retorno);
        RodaDeNovo();
        EXPECT_EQ(ChaveDoPedido(numDav), chave);
        EXPECT_EQ(VersaoDaResposta(chave), versao) << "the answer was written again";
        EXPECT_FALSE(std::filesystem::exists(retorno));
        EXPECT_EQ(Recibos(), recibos);
        EXPECT_EQ(CuponsNoSat(), cupons);
    }

    // Receipts of coupon `chave` among the printer's bytes: each prints the key once, in groups of
    // four digits (the QR code carries it without spaces).
    static int RecibosDe(const std::string& impresso, const std::string& chave) {
        std::string grupos;
        for (std::size_t i = 0; i < chave.size(); i += 4) grupos += (i ? " " : "") + chave.substr(i, 4);
        return static_cast<int>(Ocorrencias(impresso, grupos));
    }

  private:
    static std::string LeRelato(const std::filesystem::path& arquivo) {
        std::ifstream in(arquivo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
        std::size_t n = 0;
        for (auto p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
        return n;
    }
};

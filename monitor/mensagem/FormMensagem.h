#pragma once
// A small notice (`TFormMensagem`): a borderless banner or a dialog box centred
// on the desktop, showing one message while the program works or until the
// person confirms it. Each constructor builds the notice's own top-level window
// (`formMensagem`), invisible until one of the `mostrar` operations; this
// object owns it until `destruir` or its own end.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

namespace monitor {

// A colour as the suite stores it: red in the lowest byte, then green, then
// blue; a value whose high byte is 0xFF names a colour of the desktop theme.
using TColor = std::int32_t;
constexpr TColor clRed = 255;
constexpr TColor clWhite = 16777215;
constexpr TColor clSilver = 12632256;
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

QColor CorQt(TColor cor);

class TFormMensagem {
  public:
    // The please-wait banner.
    TFormMensagem();
    // A banner with this message, size and colours, with an OK button when `pBotao`.
    TFormMensagem(const std::string& pMensagem, int pLargura, int pAltura, TColor pCorFonte,
                  TColor pCorPainel, bool pBotao);
    // A dialog box with the message and an OK button (`pTipoJanela`: there is one kind).
    TFormMensagem(const std::string& pMensagem, const std::string& pTipoJanela);
    ~TFormMensagem();
    TFormMensagem(const TFormMensagem&) = delete;
    TFormMensagem& operator=(const TFormMensagem&) = delete;

    // Shows the window without blocking and repaints it at once.
    void mostrar();
    // Shows and repaints the window, holds the calling thread for `pSegundos`, then closes it.
    void mostrar(int pSegundos);
    // Brings the window to the front and shows it modally; returns once it is closed.
    void mostrarFixo();
    // Repaints the window once more and destroys it.
    void destruir();
    // The OK button's click: closes the window.
    void clicou();

    const std::string& getMensagem() const { return mensagem; }
    void setMensagem(const std::string& valor) { mensagem = valor; }
    int getLargura() const { return largura; }
    void setLargura(int valor) { largura = valor == 0 ? 350 : valor; }
    int getAltura() const { return altura; }
    void setAltura(int valor) { altura = valor == 0 ? 35 : valor; }
    TColor getCorFonte() const { return corFonte; }
    void setCorFonte(TColor valor) { corFonte = valor; }
    TColor getCorPainel() const { return corPainel; }
    void setCorPainel(TColor valor) { corPainel = valor; }

    // The window (`formMensagem`); nullptr once destroyed.
    QDialog* Janela() const;

  private:
    struct Controles;
    void MontaBanner(const QString& titulo, int pontos, bool comBotao);

    std::unique_ptr<Controles> formMensagem;
    std::string mensagem;
    int largura = 0;
    int altura = 0;
    TColor corPainel = clBtnFace;
    TColor corFonte = clRed;
};

}  // namespace monitor

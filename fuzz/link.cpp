// A link handed over on the command line or by another instance.
#include "fuzz_qt.h"
#include "suite/tavo_link.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text =
      QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  (void)parseTavoLink(text);
  (void)tavoLinkFromArguments({QStringLiteral("vaastu"), text});
  return 0;
}

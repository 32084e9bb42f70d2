#pragma once
// The binary contract between the server and its plug-in libraries: the only
// headers a plug-in includes.
//
// Every interface is an abstract class whose operations are virtual member
// functions in a fixed order; places the server never calls keep their
// places, and a plug-in fills them too. Everything is built with one
// compiler for the native 64-bit ABI. Widths are fixed where the contract
// gives one: int is int32_t, a bool is one byte, wide texts are wchar_t.
//
// Interface names: each interface carries its name, narrow text equal to its
// class name. The server's objects recognise "IHvUnknown" only by the
// identity of the server's own constant and every other name by its text, so
// a plug-in asks for the interfaces it needs by their text, and its own
// QueryInterface compares by text too.
//
// References: a pointer returned by QueryInterface, by HvCreateObject, by an
// operation that creates an object or as an InterfacePtr carries one
// reference for the receiver; a pointer passed as an argument is lent for
// the call. Texts answered by pointer point into the answering object and
// stay valid while it lives and is not changed.

#include "core/contract/HvPrinterFeatures.h"
#include "core/contract/HvRegistration.h"
#include "core/contract/HvWindow.h"
#include "core/contract/IHvBandProgress.h"
#include "core/contract/IHvBinaryFile.h"
#include "core/contract/IHvCompression.h"
#include "core/contract/IHvDeclaredInterfaces.h"
#include "core/contract/IHvFileSystem.h"
#include "core/contract/IHvFileToPS.h"
#include "core/contract/IHvFileToPSType.h"
#include "core/contract/IHvFrameProgress.h"
#include "core/contract/IHvInputMethod.h"
#include "core/contract/IHvInputMethodType.h"
#include "core/contract/IHvInputMethodUI.h"
#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvJobSubmission.h"
#include "core/contract/IHvMemory.h"
#include "core/contract/IHvPPDInfo.h"
#include "core/contract/IHvPSColor.h"
#include "core/contract/IHvPSCommand.h"
#include "core/contract/IHvPSImageOutput.h"
#include "core/contract/IHvPSMemory.h"
#include "core/contract/IHvPSPageDevice.h"
#include "core/contract/IHvPSPageSetup.h"
#include "core/contract/IHvPSPrinterInfo.h"
#include "core/contract/IHvPSPrinterList.h"
#include "core/contract/IHvPSPrinterTypeInfo.h"
#include "core/contract/IHvPSTextOut.h"
#include "core/contract/IHvPage.h"
#include "core/contract/IHvPageOrder.h"
#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "core/contract/IHvPostScriptRIPType.h"
#include "core/contract/IHvPrinter.h"
#include "core/contract/IHvPrinterConfig.h"
#include "core/contract/IHvPrinterInfo.h"
#include "core/contract/IHvPrinterType.h"
#include "core/contract/IHvPrinterUI.h"
#include "core/contract/IHvProgress.h"
#include "core/contract/IHvRIPData.h"
#include "core/contract/IHvRegister.h"
#include "core/contract/IHvSendData.h"
#include "core/contract/IHvSysServices.h"
#include "core/contract/IHvTextFile.h"
#include "foundation/IHvArchive.h"

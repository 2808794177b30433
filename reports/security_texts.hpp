// The firewall and Defender lines of an audit as a Turkish user reads them.
// The audit script stores what PowerShell prints (English profile names,
// True/False, the signature time in the invariant culture, month first);
// the screen, the reports and the comparison show these forms instead.
#pragma once

#include <string>
#include <string_view>

namespace vuko {

// "Domain: True, Private: True, Public: False" ->
// "Etki alanı: Açık, Özel: Açık, Ortak: Kapalı"; a part it does not know
// stays as stored.
std::string firewallText(std::string_view stored);

// "Microsoft Defender: True / İmza zamanı: 03/09/2026 07:08:09" ->
// "Açık · İmza: 09.03.2026 07:08"; a time it cannot read stays as stored,
// and so does a text of another form.
std::string defenderText(std::string_view stored);

}  // namespace vuko

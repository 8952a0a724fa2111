#pragma once
// What every libcurl transfer of the client shares: the process-wide
// initialisation and the common options of an easy handle.
#include <curl/curl.h>

#include <string>

#include "engine/HttpClient.h"

namespace eng {
namespace curlsetup {

// curl_global_init, once per process. Any thread.
void globalInit();

// URL, http/https only (also on redirects), the redirect limit, the
// connect time-out, the low-speed abort, the size cap hint and no signals.
void applyOptions(CURL* easy, const std::string& url, const HttpOptions& options);

inline bool isSuccessStatus(long status) { return status >= 200 && status < 300; }

}  // namespace curlsetup
}  // namespace eng

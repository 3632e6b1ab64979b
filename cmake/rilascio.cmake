# The release being built. Its version is written only in project(), its
# date only in the heading of its entry in CHANGELOG.md:
#   ## 1.0.0 — 2026-12-16
# Everything that shows either (the manual page, the packages) is filled in
# from here. After include(rilascio):
#   PROJECT_VERSION          the version (from project())
#   NOMINATIVI_DATA          the release date, YYYY-MM-DD
#   NOMINATIVI_DATA_EPOCA    that date's midnight UTC, in seconds since 1970
#   NOMINATIVI_COPYRIGHT     year and holder, as LICENSE names them

set(NOMINATIVI_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
# A heading of an entry: version, then the date's year, month and day.
set(NOMINATIVI_INTESTAZIONE "^## ([0-9]+(\\.[0-9]+)*) — ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")

# Days from 1970-01-01 to the date (YYYY-MM-DD), which must exist; `dove`
# names where it was read, for the message.
function(nominativi_giorni_dal_1970 data dove risultato)
  if(NOT data MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "${dove}: '${data}' is not a date written YYYY-MM-DD")
  endif()
  math(EXPR anno "${CMAKE_MATCH_1}")
  math(EXPR mese "${CMAKE_MATCH_2}")
  math(EXPR giorno "${CMAKE_MATCH_3}")
  set(giorni_del_mese 31 28 31 30 31 30 31 31 30 31 30 31)
  math(EXPR per_4 "${anno} % 4")
  math(EXPR per_100 "${anno} % 100")
  math(EXPR per_400 "${anno} % 400")
  if(per_4 EQUAL 0 AND (NOT per_100 EQUAL 0 OR per_400 EQUAL 0))
    list(TRANSFORM giorni_del_mese REPLACE "^28$" 29)
  endif()
  if(anno LESS 1970 OR mese LESS 1 OR mese GREATER 12 OR giorno LESS 1)
    message(FATAL_ERROR "${dove}: ${data} is not a date from 1970 on")
  endif()
  math(EXPR indice "${mese} - 1")
  list(GET giorni_del_mese ${indice} ultimo)
  if(giorno GREATER ultimo)
    message(FATAL_ERROR "${dove}: ${data} is not a date")
  endif()
  # The civil-calendar count, with years starting in March so that the
  # leap day comes last.
  if(mese LESS_EQUAL 2)
    math(EXPR anno "${anno} - 1")
    math(EXPR mese "${mese} + 9")
  else()
    math(EXPR mese "${mese} - 3")
  endif()
  math(EXPR giorni "${anno} * 365 + ${anno} / 4 - ${anno} / 100 + ${anno} / 400
                    + (153 * ${mese} + 2) / 5 + ${giorno} - 1 - 719468")
  set(${risultato} ${giorni} PARENT_SCOPE)
endfunction()

# The date (YYYY-MM-DD) at midnight UTC as RFC 2822 writes it, weekday first:
# "Wed, 16 Dec 2026 00:00:00 +0000".
function(nominativi_data_rfc2822 data dove risultato)
  nominativi_giorni_dal_1970(${data} "${dove}" giorni)
  math(EXPR indice "(${giorni} + 4) % 7") # 1970-01-01 was a Thursday
  set(giorni_della_settimana Sun Mon Tue Wed Thu Fri Sat)
  list(GET giorni_della_settimana ${indice} giorno_della_settimana)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ ${data})
  math(EXPR indice "${CMAKE_MATCH_2} - 1")
  set(mesi Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET mesi ${indice} mese)
  set(${risultato} "${giorno_della_settimana}, ${CMAKE_MATCH_3} ${mese} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# The newest entry of the changelog must be this release's.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NOMINATIVI_CHANGELOG})
file(STRINGS ${NOMINATIVI_CHANGELOG} nominativi_prima_voce REGEX "^## " LIMIT_COUNT 1 ENCODING UTF-8)
if(NOT nominativi_prima_voce MATCHES "${NOMINATIVI_INTESTAZIONE}"
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md has no entry for version ${PROJECT_VERSION}, the version in project(): "
                      "its newest entry must start with the heading\n"
                      "  ## ${PROJECT_VERSION} — YYYY-MM-DD\n"
                      "with the release date (found: '${nominativi_prima_voce}').")
endif()
set(NOMINATIVI_DATA ${CMAKE_MATCH_3})
nominativi_giorni_dal_1970(${NOMINATIVI_DATA} "CHANGELOG.md, version ${PROJECT_VERSION}" nominativi_giorni)
math(EXPR NOMINATIVI_DATA_EPOCA "${nominativi_giorni} * 86400")

# Year and holder from the licence's "Copyright (c) YEAR HOLDER" line.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE nominativi_copyright REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
if(NOT nominativi_copyright)
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER'")
endif()
string(REGEX REPLACE "^Copyright \\(c\\) " "" NOMINATIVI_COPYRIGHT "${nominativi_copyright}")

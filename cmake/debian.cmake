# The documents a Debian package carries in /usr/share/doc/<package>, made
# from the project's own: the copyright file from LICENSE, the changelog
# from CHANGELOG.md. Needs include(rilascio) first.

# Writes the text to the file, leaving the file (and its time) alone when
# it already holds that text, so nothing made from it is made again.
function(nominativi_scrivi_se_cambia file testo)
  file(WRITE ${file}.nuovo "${testo}")
  file(COPY_FILE ${file}.nuovo ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.nuovo)
endfunction()

# A text as the lines of a field of the copyright file: each line starts
# with a space, and an empty line is " .".
function(nominativi_testo_di_un_campo testo uscita)
  string(REPLACE "\n\n" "\n.\n" righe "${testo}")
  string(REPLACE "\n" "\n " righe " ${righe}")
  set(${uscita} "${righe}" PARENT_SCOPE)
endfunction()

# The copyright file in Debian's machine-readable format 1.0: the program's
# holder and licence text as LICENSE gives them ("Copyright (c) YEAR HOLDER",
# then the MIT licence's text, which Debian calls Expat); and for the files
# generated from Unicode's data, what LICENSE.Unicode says of them and
# Unicode's licence, whose holder it names ("Copyright © YEARS HOLDER All
# rights reserved.", the holder ending with a full stop).
function(nominativi_copyright_debian pacchetto licenza licenza_unicode uscita)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licenza} ${licenza_unicode})
  file(READ ${licenza} testo)
  if(NOT testo MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
    message(FATAL_ERROR "${licenza}: expected 'MIT License', a line 'Copyright (c) YEAR HOLDER' and the licence's text")
  endif()
  set(titolare "${CMAKE_MATCH_1}")
  nominativi_testo_di_un_campo("${CMAKE_MATCH_2}" condizioni)

  file(READ ${licenza_unicode} testo)
  if(NOT testo MATCHES "^(.+[^\n])\n\n(UNICODE, INC\\. LICENSE AGREEMENT.+\nCopyright © ([^\n]+) All rights reserved\\..+[^\n])\n*$")
    message(FATAL_ERROR "${licenza_unicode}: expected what it covers, then Unicode's licence with its line 'Copyright © YEARS HOLDER. All rights reserved.'")
  endif()
  nominativi_testo_di_un_campo("${CMAKE_MATCH_1}" di_che_cosa)
  set(titolare_unicode "${CMAKE_MATCH_3}")
  nominativi_testo_di_un_campo("${CMAKE_MATCH_2}" condizioni_unicode)
  nominativi_scrivi_se_cambia(${uscita}
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${pacchetto}

Files: *
Copyright: ${titolare}
License: Expat
${condizioni}

Files: src/testo/tabella_unicode.cpp tests/unita/testo/casi_dei_grafemi.inc
Copyright: ${titolare_unicode}
Comment:
${di_che_cosa}
License: Unicode-DFS-2016
${condizioni_unicode}
")
endfunction()

# The changelog of a native package, every entry of CHANGELOG.md from the
# newest down: the heading "## VERSION — YYYY-MM-DD" gives the entry's
# version and date, the lines below it its changes ("- " items become "* ").
# The text before the first heading is for people only.
function(nominativi_changelog_debian pacchetto manutentore uscita)
  file(READ ${NOMINATIVI_CHANGELOG} resto)
  set(debian "")
  set(firma "") # the closing line of the entry being copied
  while(NOT resto STREQUAL "")
    string(FIND "${resto}" "\n" fine)
    if(fine EQUAL -1)
      set(riga "${resto}")
      set(resto "")
    else()
      string(SUBSTRING "${resto}" 0 ${fine} riga)
      math(EXPR fine "${fine} + 1")
      string(SUBSTRING "${resto}" ${fine} -1 resto)
    endif()

    if(riga MATCHES "^## ")
      if(NOT riga MATCHES "${NOMINATIVI_INTESTAZIONE}")
        message(FATAL_ERROR "CHANGELOG.md: '${riga}' is not a heading '## VERSION — YYYY-MM-DD'")
      endif()
      set(versione ${CMAKE_MATCH_1})
      nominativi_data_rfc2822(${CMAKE_MATCH_3} "CHANGELOG.md, version ${versione}" data)
      string(APPEND debian "${firma}${pacchetto} (${versione}) unstable; urgency=medium\n\n")
      set(firma "\n -- ${manutentore}  ${data}\n\n")
    elseif(NOT firma STREQUAL "" AND NOT riga STREQUAL "")
      string(REGEX REPLACE "^- " "* " riga "${riga}")
      string(APPEND debian "  ${riga}\n")
    endif()
  endwhile()
  string(STRIP "${debian}${firma}" debian)
  nominativi_scrivi_se_cambia(${uscita} "${debian}\n")
endfunction()

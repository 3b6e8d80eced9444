# Turns CHANGELOG.md into the text of a Debian changelog, so the two never
# disagree. Every version is a heading "## VERSION - YYYY-MM-DD" followed by
# "- " items continued with two spaces; the text above the first heading is
# the file's own introduction. The newest entry must be the version CMake
# builds, so a version bump without its changelog entry stops the configure.
#
#   marutawari_debian_changelog(MD VERSION MAINTAINER OUT_TEXT OUT_DATE)
#
# OUT_TEXT receives the Debian changelog, OUT_DATE the newest entry's date
# (YYYY-MM-DD).

# "Tue, 22 Dec 2026 00:00:00 +0000" for a calendar date: the weekday comes
# from the day count since 1970-01-01, a Thursday.
function(marutawari_rfc2822_date year month day out)
  # Days from the civil date, counting years from March so leap days fall
  # last (years before 1970 do not occur here).
  set(y ${year})
  if(month LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR mp "(${month} + 9) % 12")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${day} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR weekday "(${days} + 4) % 7")
  list(GET _marutawari_weekdays ${weekday} wd)
  math(EXPR month_index "${month} - 1")
  list(GET _marutawari_months ${month_index} mon)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  set(${out} "${wd}, ${day} ${mon} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
set(_marutawari_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(_marutawari_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

function(marutawari_debian_changelog md version maintainer out_text out_date)
  file(READ "${md}" text)
  # Semicolons and brackets would split or glue CMake list items: hide them.
  string(ASCII 1 semicolon)
  string(ASCII 2 open_bracket)
  string(ASCII 3 close_bracket)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${open_bracket}" text "${text}")
  string(REPLACE "]" "${close_bracket}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(result "")
  set(entry_open FALSE)
  set(newest_version "")
  set(newest_date "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(LENGTH "${line}" length)
    if(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
      set(entry_version ${CMAKE_MATCH_1})
      set(y ${CMAKE_MATCH_2})
      set(m ${CMAKE_MATCH_3})
      set(d ${CMAKE_MATCH_4})
      if(entry_open)
        string(APPEND result "\n -- ${maintainer}  ${entry_date}\n\n")
      endif()
      if(newest_version STREQUAL "")
        set(newest_version ${entry_version})
        set(newest_date "${y}-${m}-${d}")
      endif()
      math(EXPR day_number "${d}")
      math(EXPR month_number "${m}")
      marutawari_rfc2822_date(${y} ${month_number} ${day_number} entry_date)
      string(APPEND result "marutawari (${entry_version}) unstable; urgency=medium\n\n")
      set(entry_open TRUE)
    elseif(NOT entry_open OR line STREQUAL "")
      # The introduction, and blank lines between items.
    elseif(line MATCHES "^- (.+)$")
      string(APPEND result "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  ([^ ].*)$")
      string(APPEND result "    ${CMAKE_MATCH_1}\n")
    else()
      message(FATAL_ERROR "${md}:${line_number}: not a \"## VERSION - YYYY-MM-DD\" "
                          "heading, a \"- \" item or its two-space continuation")
    endif()
    if(entry_open AND length GREATER 76)
      message(FATAL_ERROR "${md}:${line_number}: longer than 76 characters "
                          "(the Debian changelog allows 80 with its indent)")
    endif()
  endforeach()
  if(NOT entry_open)
    message(FATAL_ERROR "${md}: no \"## VERSION - YYYY-MM-DD\" entry")
  endif()
  string(APPEND result "\n -- ${maintainer}  ${entry_date}\n")
  if(NOT newest_version STREQUAL version)
    message(FATAL_ERROR "${md}: the newest entry is ${newest_version}, but the project "
                        "version is ${version}: add an entry for ${version}")
  endif()

  string(REPLACE "${semicolon}" ";" result "${result}")
  string(REPLACE "${open_bracket}" "[" result "${result}")
  string(REPLACE "${close_bracket}" "]" result "${result}")
  set(${out_text} "${result}" PARENT_SCOPE)
  set(${out_date} "${newest_date}" PARENT_SCOPE)
endfunction()

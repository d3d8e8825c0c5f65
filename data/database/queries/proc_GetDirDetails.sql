select d.strArtDir, d.intDirId, d.intGooglePR, d.strAlexaRank, r.dtLastSubmitted, d.dtAddedOn,
  d.bitHtml, d.bitLogin, d.strUName, d.strPwdKey, d.bitAutoSubmit, d.strUserNotes, d.bitFav
from tDirectory d
left join tReference r on r.intDirId = d.intDirId and r.intArtId = ?
order by d.intDirId

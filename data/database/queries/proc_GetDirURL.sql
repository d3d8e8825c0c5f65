select strDirURL, strUName, strPwdKey, strArtDir, strUserNotes, bitHtml, bitLogin
from tDirectory where intDirId = ?

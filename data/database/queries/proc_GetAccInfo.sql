select bitHasAcc, strUName, strPwdKey, strFName, strLName, strEmail, strAddress, strCity,
  strState, strZip
from tAccount order by intId
